#include "SettingsUI/Qt/Pages/RowActionDelegate.hpp"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

namespace {

constexpr int iconSide = 20;
constexpr int padding = 8;
constexpr int lineSpacing = 2;
constexpr int pillPadding = 7;
constexpr int pillGap = 8;

QFont pillFont() {
    return QtTheme::font(10.5, QFont::Medium);
}

QFont detailFont(const QFont& base, bool monospaced) {
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : base;
    font.setPointSizeF(base.pointSizeF() * 0.9);
    return font;
}

// The height one line of `text` takes when drawn: the font's height can be a pixel short
// of it, and a line holding glyphs of a fallback font (Chinese beside Latin) is taller, so
// a box of the font's height cuts off what sits lowest, an underscore first.
int lineHeight(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const QRect line = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, 0), Qt::TextSingleLine,
                                            text.isEmpty() ? QStringLiteral(" ") : text);
    return std::max(metrics.height(), line.height());
}

int pillWidth(const QString& text) {
    return QFontMetrics(pillFont()).horizontalAdvance(text) + 2 * pillPadding;
}

int pillHeight() {
    return QFontMetrics(pillFont()).height() + 4;
}

// The capsule of a tag: its colour at 13 % behind the text in that colour.
void paintPill(QPainter& painter, const QRect& box, const QString& text, QColor color) {
    QColor fill = color;
    fill.setAlphaF(0.13F);
    QPainterPath path;
    path.addRoundedRect(QRectF(box), box.height() / 2.0, box.height() / 2.0);
    painter.fillPath(path, fill);
    painter.setFont(pillFont());
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

RowActionDelegate::RowActionDelegate(std::function<void(int, int)> onAction, QObject* parent)
    : QStyledItemDelegate(parent), onAction_(std::move(onAction)) {}

QRect RowActionDelegate::buttonRect(const QRect& rowRect, int button, int count) {
    const int right = rowRect.right() - 8 - (count - 1 - button) * (buttonSide + buttonSpacing);
    return {right - buttonSide + 1, rowRect.center().y() - buttonSide / 2, buttonSide, buttonSide};
}

void RowActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QStringList actions = index.data(actionsRole).toStringList();
    QStyleOptionViewItem text = option;
    // The text never runs under the buttons.
    text.rect.setRight(option.rect.right() - 8 -
                       static_cast<int>(actions.size()) * (buttonSide + buttonSpacing));
    if (index.data(titleRole).isValid()) {
        paintContent(painter, option, index, text.rect);
    } else {
        QStyledItemDelegate::paint(painter, text, index);
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int i = 0; i < actions.size(); ++i) {
        const QRect rect = buttonRect(option.rect, i, static_cast<int>(actions.size()));
        const std::string symbol = actions[i].toStdString();
        const QColor tint = RulesTheme::color(
            symbol == "trash" ? ThemeColor::red : ThemeColor::secondary, option.palette);
        const QRect target = rect.adjusted(4, 4, -4, -4);
        painter->drawPixmap(target, symbolPixmap(symbol, target.width(), tint, ratio));
    }
}

void RowActionDelegate::paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index, const QRect& area) const {
    painter->save();
    const QRect row = area.adjusted(padding, padding, 0, -padding);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        const QRect iconBox(row.left(), row.center().y() - iconSide / 2, iconSide, iconSide);
        icon.paint(painter, iconBox);
    }
    const int left = row.left() + (icon.isNull() ? 0 : iconSide + 10);
    const QString title = index.data(titleRole).toString();
    const QString detail = index.data(detailRole).toString();
    const QString pill = index.data(pillRole).toString();
    const bool leading = index.data(pillLeadingRole).toBool();
    const QFont titleFont = option.font;
    const QFont secondFont = detailFont(option.font, index.data(detailMonospacedRole).toBool());
    const QFontMetrics titleMetrics(titleFont);
    const int firstHeight =
        std::max(lineHeight(titleFont, title), pill.isEmpty() ? 0 : pillHeight());
    const int detailHeight = lineHeight(secondFont, detail);
    const int total = firstHeight + (detail.isEmpty() ? 0 : lineSpacing + detailHeight);
    int y = row.center().y() - total / 2;

    int x = left;
    const int right = row.right();
    const auto drawPill = [&] {
        const int width = pillWidth(pill);
        paintPill(*painter, QRect(x, y + (firstHeight - pillHeight()) / 2, width, pillHeight()),
                  pill, index.data(pillColorRole).value<QColor>());
        x += width + pillGap;
    };
    if (!pill.isEmpty() && leading) {
        drawPill();
    }
    const int reserved = !pill.isEmpty() && !leading ? pillWidth(pill) + pillGap : 0;
    const QString shown =
        titleMetrics.elidedText(title, Qt::ElideMiddle, std::max(0, right - x - reserved));
    painter->setFont(titleFont);
    painter->setPen(RulesTheme::color(ThemeColor::primary, option.palette));
    painter->drawText(QRect(x, y, right - x, firstHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
    x += titleMetrics.horizontalAdvance(shown) + pillGap;
    if (!pill.isEmpty() && !leading) {
        drawPill();
    }
    if (!detail.isEmpty()) {
        y += firstHeight + lineSpacing;
        const QFontMetrics detailMetrics(secondFont);
        painter->setFont(secondFont);
        painter->setPen(RulesTheme::color(ThemeColor::secondary, option.palette));
        painter->drawText(QRect(left, y, right - left, detailHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(detail, Qt::ElideMiddle, right - left));
    }
    painter->restore();
}

int RowActionDelegate::rowsHeight(const QAbstractItemView& list) {
    int height = 0;
    const int rows = list.model() ? list.model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        height += list.sizeHintForRow(row);
    }
    return height;
}

QSize RowActionDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(titleRole).isValid()) {
        const QString pill = index.data(pillRole).toString();
        int content = std::max(lineHeight(option.font, index.data(titleRole).toString()),
                               pill.isEmpty() ? 0 : pillHeight());
        const QString detail = index.data(detailRole).toString();
        if (!detail.isEmpty()) {
            const bool monospaced = index.data(detailMonospacedRole).toBool();
            content += lineSpacing + lineHeight(detailFont(option.font, monospaced), detail);
        }
        size.setHeight(std::max(content, iconSide));
    }
    size.setHeight(std::max(size.height() + 16, buttonSide + 16));
    return size;
}

bool RowActionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int count = static_cast<int>(index.data(actionsRole).toStringList().size());
        for (int i = 0; i < count; ++i) {
            if (buttonRect(option.rect, i, count).contains(mouse->position().toPoint())) {
                if (onAction_) {
                    onAction_(index.row(), i);
                }
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace wayrune
