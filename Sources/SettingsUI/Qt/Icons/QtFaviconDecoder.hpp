#pragma once

#include "SettingsUI/Favicons/FaviconDecoder.hpp"

namespace wayrune {

// Decodes favicons with Qt's image readers: PNG, JPEG, GIF, BMP and ICO built in or from
// the installed image-format plugins, SVG through qt6-svg. The size comes from the
// file's header (`QImageReader::size`), so an oversized image is refused unread. Safe
// from any thread: each call uses its own reader.
class QtFaviconDecoder final : public FaviconDecoder {
public:
    std::optional<FaviconBitmap> thumbnail(std::span<const std::uint8_t> bytes) const override;
};

}  // namespace wayrune
