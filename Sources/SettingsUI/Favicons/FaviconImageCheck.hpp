#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace wayrune::FaviconImageCheck {

// The image formats a browser stores icons in and a decoder is asked to read, by the
// bytes a file begins with; anything else (compressed SVG among it) is no icon.
enum class Format { png, ico, gif, jpeg, webp, bmp, svg };

std::optional<Format> sniff(std::span<const std::uint8_t> bytes);

// The name of the format as Qt's image plugins know it ("png", "ico", ...).
std::string_view pluginName(Format format);

// Whether an icon file is safe to hand to a decoder, judged from its bytes alone:
//  - an ICO: every image it holds lies inside the file and has a width and height of 1
//    to `maxPixels`, read from the image's own header (an embedded PNG's or bitmap's),
//    not from the directory, which may claim 256 for a PNG of any size;
//  - an SVG: at most `maxSvgUses` `<use>` elements, elements nested at most
//    `maxSvgDepth` deep and no entity declarations, so that expanding it costs little;
//  - any other format: true (its decoder reads the size from the header first).
inline constexpr int maxSvgUses = 16;
inline constexpr int maxSvgDepth = 32;
bool isBounded(Format format, std::span<const std::uint8_t> bytes, int maxPixels);

}  // namespace wayrune::FaviconImageCheck
