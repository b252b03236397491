#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"

#include <QFontMetricsF>

#include "FloatingHUD/Qt/HUDQtStyle.hpp"

namespace wayrune {

double QtHUDTextMeasurer::width(std::string_view text, const HUDFont& font) const {
    return QFontMetricsF(HUDQtStyle::font(font)).horizontalAdvance(HUDQtStyle::text(text));
}

double QtHUDTextMeasurer::lineHeight(const HUDFont& font) const {
    return QFontMetricsF(HUDQtStyle::font(font)).height();
}

}  // namespace wayrune
