#include "SettingsUI/Qt/Rules/RuleRowDelegate.hpp"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "SettingsUI/Qt/Icons/RuleIconPainter.hpp"
#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Rules/RulesListModel.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/RuleIcons/RuleIconSource.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

namespace {

constexpr qreal cardRadius = 9;
constexpr qreal rowGap = 4;  // half the spacing between two cards
constexpr qreal paddingX = 12;
constexpr qreal paddingY = 9;
constexpr qreal buttonSide = 22;
constexpr qreal buttonSpacing = 8;
constexpr qreal pillPaddingX = 6;
constexpr qreal pillHeight = 16;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

ColorScheme schemeOf(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark
                                                             : ColorScheme::light;
}

// A capsule: the tag's colour at low opacity behind its text (and symbol).
qreal paintTag(QPainter& painter, const RuleTag& tag, QPointF origin, const QFont& font,
               const QPalette& palette) {
    const QFontMetricsF metrics(font);
    const QColor color = RulesTheme::color(tag.color, palette);
    const qreal symbolSide = tag.symbolName.empty() ? 0 : 10;
    const qreal textWidth = metrics.horizontalAdvance(qt(tag.text));
    const qreal width = pillPaddingX * 2 + textWidth + (symbolSide > 0 ? symbolSide + 3 : 0);
    const QRectF pill(origin.x(), origin.y() - pillHeight / 2, width, pillHeight);
    QPainterPath path;
    path.addRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter.fillPath(path, RulesTheme::withOpacity(color, 0.15));
    qreal x = pill.left() + pillPaddingX;
    if (symbolSide > 0) {
        const QPixmap symbol = symbolPixmap(tag.symbolName, static_cast<int>(symbolSide), color,
                                            painter.device()->devicePixelRatioF());
        painter.drawPixmap(QRectF(x, pill.center().y() - symbolSide / 2, symbolSide, symbolSide),
                           symbol, QRectF(QPointF(0, 0), symbol.size()));
        x += symbolSide + 3;
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(x, pill.top(), textWidth + 1, pillHeight), Qt::AlignVCenter,
                     qt(tag.text));
    return width;
}

qreal tagWidth(const RuleTag& tag, const QFont& font) {
    const qreal symbol = tag.symbolName.empty() ? 0 : 13;
    return pillPaddingX * 2 + QFontMetricsF(font).horizontalAdvance(qt(tag.text)) + symbol;
}

void paintCard(QPainter& painter, const QRectF& card, bool selected, bool hovered,
               const QPalette& palette) {
    QPainterPath path;
    path.addRoundedRect(card, cardRadius, cardRadius);
    const QColor accent = RulesTheme::color(ThemeColor::accent, palette);
    const QColor primary = RulesTheme::color(ThemeColor::primary, palette);
    QColor fill = selected  ? RulesTheme::withOpacity(accent, 0.14)
                  : hovered ? RulesTheme::withOpacity(primary, 0.05)
                            : RulesTheme::withOpacity(palette.color(QPalette::Base), 0.5);
    painter.fillPath(path, fill);
    const qreal lineWidth = selected ? 1.25 : 0.75;
    QPen outline(
        selected ? RulesTheme::withOpacity(accent, 0.55) : RulesTheme::withOpacity(primary, 0.07),
        lineWidth);
    painter.setPen(outline);
    // Inside the edge: inset by half the line.
    const qreal inset = lineWidth / 2;
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), cardRadius, cardRadius);
}

void paintTitleLine(QPainter& painter, const RuleRowDescription& row, const QRectF& line,
                    const QFont& base, const QPalette& palette) {
    const QFont titleFont = RulesTheme::bodySemibold(base);
    const QFont tagFont = RulesTheme::caption2(base);
    qreal tagsWidth = 0;
    for (const RuleTag& tag : row.tags) {
        tagsWidth += tagWidth(tag, tagFont) + 6;
    }
    const qreal titleRoom = std::max<qreal>(40, line.width() - tagsWidth);
    const QFontMetricsF metrics(titleFont);
    const QString title = metrics.elidedText(qt(row.title), Qt::ElideMiddle, titleRoom);
    painter.setFont(titleFont);
    painter.setPen(RulesTheme::color(ThemeColor::primary, palette));
    const qreal titleWidth = metrics.horizontalAdvance(title);
    painter.drawText(QRectF(line.left(), line.top(), titleWidth + 1, line.height()),
                     Qt::AlignVCenter, title);
    qreal x = line.left() + titleWidth + 6;
    for (const RuleTag& tag : row.tags) {
        if (x >= line.right()) {
            break;
        }
        x += paintTag(painter, tag, QPointF(x, line.center().y()), tagFont, palette) + 6;
    }
}

void paintFolderLine(QPainter& painter, const RuleRowDescription& row, const QRectF& line,
                     const QFont& base, const QPalette& palette) {
    const qreal symbolSide = 12;
    const QPixmap symbol = symbolPixmap(row.folderSymbolName, static_cast<int>(symbolSide),
                                        RulesTheme::color(row.folderSymbolColor, palette),
                                        painter.device()->devicePixelRatioF());
    painter.drawPixmap(
        QRectF(line.left(), line.center().y() - symbolSide / 2, symbolSide, symbolSide), symbol,
        QRectF(QPointF(0, 0), symbol.size()));
    const QFont pathFont = RulesTheme::captionMonospaced(base);
    const QFont tagFont = RulesTheme::caption2(base);
    const qreal tagRoom = row.availabilityTag ? tagWidth(*row.availabilityTag, tagFont) + 8 : 0;
    const qreal x = line.left() + symbolSide + 8;
    const QFontMetricsF metrics(pathFont);
    const QString path = metrics.elidedText(qt(row.folderText), Qt::ElideMiddle,
                                            std::max<qreal>(20, line.right() - x - tagRoom));
    painter.setFont(pathFont);
    painter.setPen(RulesTheme::color(row.folderTextColor, palette));
    const qreal pathWidth = metrics.horizontalAdvance(path);
    painter.drawText(QRectF(x, line.top(), pathWidth + 1, line.height()), Qt::AlignVCenter, path);
    if (row.availabilityTag) {
        paintTag(painter, *row.availabilityTag, QPointF(x + pathWidth + 8, line.center().y()),
                 tagFont, palette);
    }
}

void paintStatisticsLine(QPainter& painter, const RuleRowDescription& row, const QRectF& line,
                         const QFont& base, const QPalette& palette) {
    QString text;
    for (const std::string& piece : row.statistics) {
        if (!text.isEmpty()) {
            text += QStringLiteral("  ·  ");
        }
        text += qt(piece);
    }
    const QFont font = RulesTheme::caption2(base);
    painter.setFont(font);
    painter.setPen(RulesTheme::color(ThemeColor::secondary, palette));
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, line.width()));
}

void paintButtons(QPainter& painter, const RuleRowDescription& row,
                  const std::vector<QRectF>& rects, const QPalette& palette) {
    for (std::size_t i = 0; i < row.buttons.size() && i < rects.size(); ++i) {
        const RuleRowButton& button = row.buttons[i];
        const QColor color = RulesTheme::color(
            button.destructive ? ThemeColor::red
                               : button.activeColor.value_or(ThemeColor::secondary),
            palette);
        const int side = 15;
        const QPixmap symbol =
            symbolPixmap(button.symbolName, side, color, painter.device()->devicePixelRatioF());
        const QRectF target(rects[i].center().x() - side / 2.0, rects[i].center().y() - side / 2.0,
                            side, side);
        painter.drawPixmap(target, symbol, QRectF(QPointF(0, 0), symbol.size()));
    }
}

}  // namespace

RuleRowDelegate::RuleRowDelegate(RulesListModel& model, RuleFaviconLoader& favicons,
                                 QObject* parent)
    : QStyledItemDelegate(parent), model_(model), favicons_(favicons) {}

RuleRowGeometry RuleRowDelegate::geometry(const QRect& rowRect, std::size_t buttonCount) {
    RuleRowGeometry geometry;
    geometry.card = QRectF(rowRect).adjusted(listPadding, rowGap, -listPadding, -rowGap);
    const QRectF content = geometry.card.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    geometry.icon = QRectF(content.left(), content.center().y() - ruleIconTileSide / 2,
                           ruleIconTileSide, ruleIconTileSide);
    qreal right = content.right();
    for (std::size_t i = 0; i < buttonCount; ++i) {
        geometry.buttons.insert(geometry.buttons.begin(),
                                QRectF(right - buttonSide, content.center().y() - buttonSide / 2,
                                       buttonSide, buttonSide));
        right -= buttonSide + buttonSpacing;
    }
    const qreal textLeft = geometry.icon.right() + 12;
    geometry.textBlock =
        QRectF(textLeft, content.top(), std::max<qreal>(0, right - textLeft), content.height());
    return geometry;
}

void RuleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const MemoryRule* rule = model_.ruleAt(index.row());
    if (rule == nullptr) {
        return;
    }
    const RulesPageModel& page = model_.page();
    const RuleRowDescription row = page.row(*rule);
    const bool selected = page.isSelected(*rule);
    const bool hovered = (option.state & QStyle::State_MouseOver) != 0;
    const QPalette& palette = option.palette;
    const RuleRowGeometry parts = geometry(option.rect, row.buttons.size());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintCard(*painter, parts.card, selected, hovered, palette);

    std::optional<LoadedFavicon> favicon;
    if (auto source = RuleIconSource::from(rule->contextKey)) {
        if (const auto* site = source->get<RuleIconSource::Site>()) {
            favicon = favicons_.favicon(site->host);
        }
    }
    paintRuleIcon(*painter, parts.icon,
                  ruleIconContent(rule->contextKey, selected, schemeOf(palette), favicon,
                                  page.applications()),
                  palette);

    const qreal lineHeight = parts.textBlock.height() / 3;
    const QRectF titleLine(parts.textBlock.left(), parts.textBlock.top(), parts.textBlock.width(),
                           lineHeight);
    paintTitleLine(*painter, row, titleLine, option.font, palette);
    paintFolderLine(*painter, row, titleLine.translated(0, lineHeight), option.font, palette);
    paintStatisticsLine(*painter, row, titleLine.translated(0, 2 * lineHeight), option.font,
                        palette);
    paintButtons(*painter, row, parts.buttons, palette);
    painter->restore();
}

QSize RuleRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(std::max(option.rect.width(), 320), rowHeight);
}

std::optional<RuleRowButton> RuleRowDelegate::buttonAt(const QPoint& point, const QRect& rowRect,
                                                       const RuleRowDescription& row) const {
    const RuleRowGeometry parts = geometry(rowRect, row.buttons.size());
    for (std::size_t i = 0; i < parts.buttons.size(); ++i) {
        if (parts.buttons[i].contains(point)) {
            return row.buttons[i];
        }
    }
    return std::nullopt;
}

bool RuleRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    const MemoryRule* found = model_.ruleAt(index.row());
    if (found == nullptr) {
        return false;
    }
    const auto type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) {
        return type == QEvent::MouseButtonPress;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    // The page's actions may replace the rules; act on a copy.
    const MemoryRule rule = *found;
    RulesPageModel& page = model_.page();
    const QPoint point = mouse->position().toPoint();
    if (!geometry(option.rect, 0).card.contains(point)) {
        return true;
    }
    const auto button = buttonAt(point, option.rect, page.row(rule));
    if (type == QEvent::MouseButtonDblClick) {
        if (!button) {
            page.doubleClick(rule);
        }
        return true;
    }
    if (button) {
        page.perform(button->action, rule);
    } else {
        page.select(rule);
    }
    return true;
}

bool RuleRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const MemoryRule* rule = model_.ruleAt(index.row());
    if (event->type() != QEvent::ToolTip || rule == nullptr) {
        return false;
    }
    if (const auto button = buttonAt(event->pos(), option.rect, model_.page().row(*rule))) {
        // Escaped, so a tooltip never renders markup.
        QToolTip::showText(event->globalPos(), qt(button->tooltip).toHtmlEscaped(), view);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace wayrune
