#include "SettingsUI/Favicons/Favicon.hpp"

#include <algorithm>
#include <cmath>

namespace wayrune {

namespace {

// The image averaged to one pixel, as drawing it into a 1 × 1 bitmap does, with each
// channel rounded to a byte: the same precision the brightness was tuned on.
struct AveragePixel {
    double red = 0, green = 0, blue = 0, alpha = 0;
};

AveragePixel averagePixel(const FaviconBitmap& image) {
    double sums[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            sums[channel] += image.rgba[i + channel];
        }
    }
    const double count = static_cast<double>(image.rgba.size() / 4);
    auto toByte = [count](double sum) { return std::clamp(std::round(sum / count), 0.0, 255.0); };
    return {toByte(sums[0]), toByte(sums[1]), toByte(sums[2]), toByte(sums[3])};
}

double brightnessOf(const FaviconBitmap& image) {
    if (image.isEmpty()) {
        return 0.5;
    }
    const AveragePixel pixel = averagePixel(image);
    if (pixel.alpha == 0) {
        return 0.5;
    }
    const double luma = 0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue;
    return std::clamp(luma / pixel.alpha, 0.0, 1.0);
}

}  // namespace

Favicon::Favicon(FaviconBitmap bitmap)
    : image(std::move(bitmap)), brightness(brightnessOf(image)) {}

}  // namespace wayrune
