#pragma once

#include <cstdint>
#include <vector>

namespace wayrune {

// A decoded image: `width` × `height` pixels, four bytes each (red, green, blue, alpha),
// rows top to bottom, colour premultiplied by alpha. The toolkit-free form of an icon;
// a view turns it into its own image type.
struct FaviconBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool isEmpty() const {
        return width <= 0 || height <= 0 ||
               rgba.size() !=
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    bool operator==(const FaviconBitmap&) const = default;
};

// A site's icon as the rule list shows it: the thumbnail (at most 64 pixels on its longer
// side) and how bright it looks on average, which decides whether it needs a backdrop.
struct Favicon {
    FaviconBitmap image;
    // 0 (black) to 1 (white); 0.5 when it cannot be told (a fully transparent or empty
    // image).
    double brightness = 0.5;

    // Keeps the image and computes its brightness: the luma (0.299 R + 0.587 G + 0.114 B)
    // of the image averaged to one premultiplied pixel, divided by that pixel's alpha.
    explicit Favicon(FaviconBitmap image);
    bool operator==(const Favicon&) const = default;
};

}  // namespace wayrune
