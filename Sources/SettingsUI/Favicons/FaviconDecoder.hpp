#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "SettingsUI/Favicons/Favicon.hpp"

namespace wayrune {

// Turns the bytes of an image file, as a browser stored them, into a small thumbnail.
// The favicon reader calls it on its own thread, so an implementation must be safe to use
// from a thread other than the main one. It never throws.
class FaviconDecoder {
public:
    // Largest width or height, in pixels, of an image worth decoding.
    static constexpr int maxPixelSize = 2048;
    // Longer side of the thumbnail, in pixels.
    static constexpr int thumbnailPixelSize = 64;

    virtual ~FaviconDecoder() = default;

    // The thumbnail of the file's first image: its width and height read from the file's
    // header must both lie in 1 to `maxPixelSize`, checked before anything is decoded;
    // the image is scaled to fit `thumbnailPixelSize` on its longer side (a smaller image
    // keeps its size). Nothing for bytes that are no image, whose size the header does
    // not give, that are too large, that `FaviconImageCheck` finds unbounded, or that fail
    // to decode.
    virtual std::optional<FaviconBitmap> thumbnail(std::span<const std::uint8_t> bytes) const = 0;
};

}  // namespace wayrune
