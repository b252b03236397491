#include "FloatingHUD/Qt/HUDButtons.hpp"

#include <QPainter>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"

namespace wayrune {
namespace {

QRectF placed(const QRectF& origin, const HUDBox& b) {
    return {origin.x() + b.x, origin.y() + b.y, b.width, b.height};
}

}  // namespace

void FolderChipButton::setChip(HUDChip chip) {
    chip_ = std::move(chip);
    // Named on the accessibility bus as it reads on screen, for screen readers and the
    // tests that click it.
    setAccessibleName(QString::fromStdString(chip_->folder.displayName));
    update();
}

std::optional<HUDAction> FolderChipButton::clickAction() const {
    if (!chip_ || !chip_->folder.isAvailable) {
        return std::nullopt;
    }
    return chip_->action;
}

void FolderChipButton::paintEvent(QPaintEvent*) {
    if (!chip_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(HUDLook::opacity(!chip_->folder.isAvailable));
    const QPalette& p = palette();
    const QtHUDTextMeasurer measurer;
    const auto parts = chipParts(*chip_, measurer);
    const QRectF frame = box();
    const auto look = HUDLook::chip(isHovering(), chip_->isHighlightedMatch);
    HUDPaint::roundedShape(
        painter, frame, 7, HUDQtStyle::color(look.fill, p),
        look.border ? std::optional(HUDQtStyle::color(*look.border, p)) : std::nullopt,
        HUDLook::borderWidth);
    SymbolIconLoader::paint(
        painter, placed(frame, parts.symbol), HUDLook::chipSymbol(chip_->folder),
        HUDMetrics::symbolSide,
        HUDQtStyle::color(
            HUDLook::chipSymbolColor(chip_->folder.isAvailable, chip_->isHighlightedMatch), p));
    HUDPaint::text(painter, placed(frame, parts.label), HUDQtStyle::text(chip_->folder.displayName),
                   HUDLook::chipLabelFont(isHovering(), chip_->isHighlightedMatch),
                   HUDQtStyle::color({HUDColorRole::primary, 1}, p));
    if (chip_->shortcutIndex && parts.badge) {
        const QRectF badge = placed(frame, *parts.badge);
        HUDPaint::roundedShape(painter, badge, 4,
                               HUDQtStyle::color(HUDLook::chipBadgeFill(isHovering()), p),
                               std::nullopt, 0);
        HUDPaint::text(painter, badge.adjusted(4, 0, -4, 0),
                       HUDQtStyle::text(HUDMetrics::chipBadgeText(*chip_->shortcutIndex)),
                       HUDMetrics::chipBadgeFont,
                       HUDQtStyle::color({HUDColorRole::secondary, 1}, p));
    }
}

void HUDActionPillButton::setPill(HUDPill pill) {
    pill_ = std::move(pill);
    setAccessibleName(QString::fromStdString(pill_->title));
    update();
}

std::optional<HUDAction> HUDActionPillButton::clickAction() const {
    if (!pill_ || pill_->isDisabled) {
        return std::nullopt;
    }
    return pill_->action;
}

void HUDActionPillButton::paintEvent(QPaintEvent*) {
    if (!pill_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(HUDLook::opacity(pill_->isDisabled));
    const QPalette& p = palette();
    const QtHUDTextMeasurer measurer;
    const auto parts = pillParts(*pill_, measurer);
    const QRectF frame = box();
    const auto look = HUDLook::pill(pill_->tint, isHovering(), pill_->isProminent);
    HUDPaint::roundedShape(
        painter, frame, 7, HUDQtStyle::color(look.fill, p),
        look.border ? std::optional(HUDQtStyle::color(*look.border, p)) : std::nullopt,
        HUDLook::borderWidth);
    const QColor content =
        HUDQtStyle::color(HUDLook::pillContentColor(pill_->tint, pill_->isProminent), p);
    SymbolIconLoader::paint(painter, placed(frame, parts.symbol), pill_->symbolName,
                            HUDMetrics::symbolSide, content);
    HUDPaint::text(painter, placed(frame, parts.title), HUDQtStyle::text(pill_->title),
                   HUDMetrics::pillTitleFont, content);
}

void HUDIconButton::setButton(HUDIconButtonDescription button) {
    setToolTip(HUDQtStyle::plainToolTip(HUDQtStyle::text(button.helpText)));
    button_ = std::move(button);
    update();
}

std::optional<HUDAction> HUDIconButton::clickAction() const {
    return button_ ? std::optional(button_->action) : std::nullopt;
}

void HUDIconButton::paintEvent(QPaintEvent*) {
    if (!button_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& p = palette();
    const auto look = HUDLook::iconButton(isHovering());
    HUDPaint::roundedShape(painter, box(), 6, HUDQtStyle::color(look.fill, p), std::nullopt, 0);
    SymbolIconLoader::paint(painter, box(), button_->symbolName, HUDMetrics::symbolSide,
                            HUDQtStyle::color({HUDColorRole::secondary, 1}, p));
}

}  // namespace wayrune
