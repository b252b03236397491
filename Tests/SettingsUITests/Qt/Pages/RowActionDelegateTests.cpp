#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "SettingsUI/Qt/Pages/RowActionDelegate.hpp"

namespace wayrune {
namespace {

// The longest unbroken horizontal run of drawn pixels in the image.
int longestInkRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 235 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A row's detail line is drawn whole: its lowest strokes (the underscores of a folder's
// name) are not cut off by the box the line is drawn in, beside Latin and beside Chinese
// glyphs (a fallback font's taller line), proportional and monospaced, at the font sizes
// desktops choose.
TEST(RowActionDelegateTest, UnderscoresOnTheDetailLineAreDrawn) {
    const QString underscores(12, QLatin1Char('_'));
    for (const QString& folder :
         {QStringLiteral("/home/user/Reports"), QStringLiteral("/home/user/项目资料")}) {
        for (const bool monospaced : {false, true}) {
            for (const double points : {8.0, 8.5, 9.0, 10.0, 11.0}) {
                QStandardItemModel model;
                auto* item = new QStandardItem;
                item->setData(QStringLiteral("Projects"), RowActionDelegate::titleRole);
                item->setData(folder + underscores, RowActionDelegate::detailRole);
                item->setData(monospaced, RowActionDelegate::detailMonospacedRole);
                model.appendRow(item);
                const QModelIndex index = model.index(0, 0);
                RowActionDelegate delegate({}, nullptr);
                QStyleOptionViewItem option;
                option.font = QApplication::font();
                option.font.setPointSizeF(points);
                option.palette = QApplication::palette();
                option.rect = QRect(0, 0, 600, 10);
                option.rect.setHeight(delegate.sizeHint(option, index).height());

                QImage image(option.rect.size(), QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                delegate.paint(&painter, option, index);
                painter.end();
                // The twelve underscores make one long line of ink; cut off, none is left.
                const int underscoreWidth =
                    QFontMetrics(option.font).horizontalAdvance(underscores);
                EXPECT_GE(longestInkRun(image), underscoreWidth / 2)
                    << folder.toStdString() << (monospaced ? ", monospaced, " : ", ") << points
                    << " pt";
            }
        }
    }
}

}  // namespace
}  // namespace wayrune
