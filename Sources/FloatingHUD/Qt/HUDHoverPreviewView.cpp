#include "FloatingHUD/Qt/HUDHoverPreviewView.hpp"

#include <QPainter>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDElementView.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"

namespace wayrune {

HUDHoverPreviewView::HUDHoverPreviewView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HUDHoverPreviewView::setPreview(std::optional<HUDHoverPreview> preview) {
    preview_ = std::move(preview);
    update();
}

void HUDHoverPreviewView::paintEvent(QPaintEvent*) {
    if (!preview_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QtHUDTextMeasurer measurer;
    const auto parts = previewParts(*preview_, width(), height(), measurer);
    const auto rect = [](const HUDBox& b) { return QRectF(b.x, b.y, b.width, b.height); };
    const QPalette& p = palette();
    SymbolIconLoader::paint(painter, rect(parts.symbol), preview_->symbolName,
                            HUDMetrics::symbolSide,
                            HUDQtStyle::color(HUDLook::previewSymbolColor(preview_->isWarning), p));
    HUDPaint::text(painter, rect(parts.path), HUDQtStyle::text(preview_->pathText),
                   HUDMetrics::previewPathFont,
                   HUDQtStyle::color(HUDLook::previewPathColor(preview_->isWarning), p));
    if (parts.hint && preview_->trailingHint) {
        HUDPaint::text(painter, rect(*parts.hint), HUDQtStyle::text(*preview_->trailingHint),
                       HUDMetrics::previewHintFont,
                       HUDQtStyle::color({HUDColorRole::secondary, 1}, p));
    }
}

}  // namespace wayrune
