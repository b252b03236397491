#include "FloatingHUD/Qt/HUDMenuTriggerButton.hpp"

#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <cmath>
#include <set>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDElementView.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"

namespace wayrune {
namespace {

// Draws the titles of enabled destructive items in red; the menu has no per-item colour.
// A disabled one is greyed like any other disabled item.
class DestructiveItemStyle final : public QProxyStyle {
public:
    explicit DestructiveItemStyle(std::set<QString> titles) : titles_(std::move(titles)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && item->state.testFlag(State_Enabled) && titles_.count(item->text)) {
                QStyleOptionMenuItem red(*item);
                const QColor color(255, 59, 48);
                red.palette.setColor(QPalette::Text, color);
                red.palette.setColor(QPalette::WindowText, color);
                red.palette.setColor(QPalette::ButtonText, color);
                red.palette.setColor(QPalette::HighlightedText, color);
                QProxyStyle::drawControl(element, &red, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    std::set<QString> titles_;
};

}  // namespace

HUDMenuTriggerButton::HUDMenuTriggerButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QToolButton::clicked, this, [this] { handleClick(); });
}

void HUDMenuTriggerButton::configure(const HUDMenuButtonDescription& description,
                                     ItemsProvider itemsProvider) {
    itemsProvider_ = std::move(itemsProvider);
    if (last_ && last_->symbolName == description.symbolName && last_->title == description.title &&
        last_->helpText == description.helpText) {
        return;
    }
    last_ = description;
    ++configurationCount_;
    setToolTip(HUDQtStyle::plainToolTip(HUDQtStyle::text(description.helpText)));
    setAccessibleName(HUDQtStyle::text(description.helpText));
    update();
}

void HUDMenuTriggerButton::setExactFrame(const QRectF& frame) {
    exactFrame_ = frame;
    const int left = static_cast<int>(std::floor(frame.left()));
    const int top = static_cast<int>(std::floor(frame.top()));
    setGeometry(left, top, static_cast<int>(std::ceil(frame.right())) - left,
                static_cast<int>(std::ceil(frame.bottom())) - top);
}

QMenu* HUDMenuTriggerButton::handleClick() {
    if (!itemsProvider_) {
        return nullptr;
    }
    if (!menuModel_.rebuild(itemsProvider_())) {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    std::set<QString> destructive;
    const qreal ratio = devicePixelRatioF();
    for (const auto& row : menuModel_.rows()) {
        if (row.isSeparator) {
            menu->addSeparator();
            continue;
        }
        const QString title = HUDQtStyle::plainMenuText(HUDQtStyle::text(row.title));
        auto* action = menu->addAction(title);
        action->setEnabled(row.isEnabled);
        if (row.subtitle) {
            action->setToolTip(HUDQtStyle::plainToolTip(HUDQtStyle::text(*row.subtitle)));
        }
        if (row.symbolName) {
            action->setIcon(SymbolIconLoader::icon(*row.symbolName, HUDMetrics::symbolSide,
                                                   palette().color(QPalette::WindowText), ratio));
        }
        if (row.isDestructive) {
            destructive.insert(title);
        }
        const int tag = row.tag;
        connect(action, &QAction::triggered, this, [this, tag] { menuModel_.select(tag); });
    }
    if (!destructive.empty()) {
        auto* style = new DestructiveItemStyle(std::move(destructive));
        style->setParent(menu);
        menu->setStyle(style);
    }
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
    return menu;
}

void HUDMenuTriggerButton::paintEvent(QPaintEvent*) {
    if (!last_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = exactFrame_.translated(-QPointF(geometry().topLeft()));
    const QPalette& p = palette();
    if (isHovered_) {
        HUDPaint::roundedShape(painter, frame, 6,
                               HUDQtStyle::color(HUDLook::menuButtonHoverFill(), p), std::nullopt,
                               0);
    }
    const QtHUDTextMeasurer measurer;
    const auto parts = menuButtonParts(*last_, measurer);
    const QColor label = HUDQtStyle::color({HUDColorRole::primary, 1}, p);
    const auto& s = parts.symbol;
    SymbolIconLoader::paint(painter, QRectF(frame.x() + s.x, frame.y() + s.y, s.width, s.height),
                            last_->symbolName, HUDMetrics::symbolSide, label);
    if (parts.title && last_->title) {
        const auto& t = *parts.title;
        HUDPaint::text(painter, QRectF(frame.x() + t.x, frame.y() + t.y, t.width, t.height),
                       QStringLiteral(" ") + HUDQtStyle::text(*last_->title),
                       HUDMetrics::menuButtonFont, label);
    }
}

void HUDMenuTriggerButton::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    isHovered_ = true;
    update();
}

void HUDMenuTriggerButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    isHovered_ = false;
    update();
}

}  // namespace wayrune
