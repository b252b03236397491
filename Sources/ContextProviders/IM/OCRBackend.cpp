#include "ContextProviders/IM/OCRBackend.hpp"

#include <cmath>

namespace wayrune {

std::optional<OCRImage> OCRImage::cropped(const CaptureRect& rect) const {
    const double left = std::floor(rect.minX());
    const double top = std::floor(rect.minY());
    const double right = std::ceil(rect.maxX());
    const double bottom = std::ceil(rect.maxY());
    if (!(right > left) || !(bottom > top) || left < 0 || top < 0 || right > width ||
        bottom > height) {
        return std::nullopt;
    }
    OCRImage result;
    result.width = static_cast<int>(right - left);
    result.height = static_cast<int>(bottom - top);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (pixels.size() == rowBytes * static_cast<std::size_t>(height)) {
        const std::size_t cropRow = static_cast<std::size_t>(result.width) * 4;
        result.pixels.reserve(cropRow * static_cast<std::size_t>(result.height));
        for (int y = 0; y < result.height; ++y) {
            const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(
                                                    (static_cast<std::size_t>(top) + y) * rowBytes +
                                                    static_cast<std::size_t>(left) * 4);
            result.pixels.insert(result.pixels.end(), begin,
                                 begin + static_cast<std::ptrdiff_t>(cropRow));
        }
    }
    return result;
}

}  // namespace wayrune
