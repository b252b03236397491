#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"

namespace wayrune {
namespace {

// The rows of the image holding a horizontal run of text at least `length` pixels long:
// a line of underscores.
int rowsWithARunOf(const QImage& image, int length) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 215 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows += longest >= length ? 1 : 0;
    }
    return rows;
}

// A wrapped caption given the height it asks for at its width, as a layout gives it, draws
// its last line as it draws it with room to spare: the underscores that end it are there,
// after Chinese and after Latin lines, at the font sizes desktops choose.
TEST(PageWidgetsTest, AWrappedCaptionKeepsTheUnderscoresOfItsLastLine) {
    const QString underscores(12, QLatin1Char('_'));
    for (const QString& firstLine : {QStringLiteral("中文中文中文"), QStringLiteral("english")}) {
        for (const double points : {8.0, 8.5, 9.0, 10.0, 11.0}) {
            QFont base = QApplication::font();
            base.setPointSizeF(points);
            QWidget holder;
            QLabel* label = PageWidgets::secondaryLabel(
                (firstLine + QLatin1Char(' ') + underscores).toStdString(),
                RulesTheme::caption(base), &holder);
            const QFontMetrics metrics(label->font());
            // Narrow enough that the underscores wrap onto a line of their own.
            const int width = metrics.horizontalAdvance(underscores) + 10;
            label->setFixedSize(width, label->heightForWidth(width));
            holder.resize(width, 200);
            holder.show();
            QApplication::processEvents();
            const QImage fitted = label->grab().toImage();
            label->setFixedHeight(label->height() + 8);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QApplication::processEvents();
            const QImage roomy = label->grab().toImage();

            const int length = metrics.horizontalAdvance(underscores) / 2;
            EXPECT_GE(rowsWithARunOf(roomy, length), 1) << points << " pt";
            EXPECT_EQ(rowsWithARunOf(fitted, length), rowsWithARunOf(roomy, length))
                << firstLine.toStdString() << ", " << points << " pt";
        }
    }
}

}  // namespace
}  // namespace wayrune
