#include "SettingsUI/Favicons/FaviconImageCheck.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace wayrune::FaviconImageCheck {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool startsWith(Bytes bytes, std::string_view prefix, std::size_t at = 0) {
    if (bytes.size() < at + prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<long>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::uint32_t littleEndian(Bytes bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

std::uint32_t bigEndian32(Bytes bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

bool isPNG(Bytes bytes) {
    return bytes.size() >= pngSignature.size() &&
           std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin());
}

bool withinPixels(std::int64_t width, std::int64_t height, int maxPixels) {
    return width >= 1 && height >= 1 && width <= maxPixels && height <= maxPixels;
}

// An ICO entry's payload: a PNG (its IHDR chunk follows the signature) or a bitmap
// without file header (BITMAPINFOHEADER; the height counts the colour and mask halves).
bool isEmbeddedImageBounded(Bytes image, int maxPixels) {
    if (isPNG(image)) {
        if (image.size() < 24 || !startsWith(image, "IHDR", 12)) {
            return false;
        }
        return withinPixels(bigEndian32(image, 16), bigEndian32(image, 20), maxPixels);
    }
    if (image.size() < 12 || littleEndian(image, 0, 4) < 12) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(littleEndian(image, 4, 4));
    const auto height = static_cast<std::int32_t>(littleEndian(image, 8, 4));
    return withinPixels(std::abs(static_cast<std::int64_t>(width)),
                        std::abs(static_cast<std::int64_t>(height)) / 2, maxPixels);
}

bool isICOBounded(Bytes bytes, int maxPixels) {
    constexpr std::size_t headerSize = 6;
    constexpr std::size_t entrySize = 16;
    const std::size_t count = littleEndian(bytes, 4, 2);
    if (count == 0 || bytes.size() < headerSize + count * entrySize) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = headerSize + i * entrySize;
        const std::size_t size = littleEndian(bytes, entry + 8, 4);
        const std::size_t offset = littleEndian(bytes, entry + 12, 4);
        if (offset > bytes.size() || size > bytes.size() - offset ||
            !isEmbeddedImageBounded(bytes.subspan(offset, size), maxPixels)) {
            return false;
        }
    }
    return true;
}

// Counts elements by their tags: comments, processing instructions and CDATA are
// skipped, "<!" declarations other than a plain DOCTYPE refuse the file.
bool isSVGBounded(std::string_view text) {
    int depth = 0;
    int uses = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[") || rest.starts_with("<?")) {
            const std::string_view end = rest.starts_with("<!--") ? "-->"
                                         : rest.starts_with("<?") ? "?>"
                                                                  : "]]>";
            const std::size_t close = text.find(end, at);
            if (close == std::string_view::npos) {
                return false;
            }
            at = close + end.size();
            continue;
        }
        const std::size_t close = text.find('>', at);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view tag = text.substr(at, close - at + 1);
        at = close + 1;
        if (tag.starts_with("<!")) {
            // A DOCTYPE with an internal subset ("[") may declare entities.
            if (!tag.starts_with("<!DOCTYPE") || tag.find('[') != std::string_view::npos) {
                return false;
            }
        } else if (tag.starts_with("</")) {
            --depth;
        } else {
            const bool selfClosing = tag.ends_with("/>");
            const std::string_view name = tag.substr(1, tag.find_first_of(" \t\r\n/>", 1) - 1);
            if (name == "use" || name.ends_with(":use")) {
                ++uses;
            }
            if (!selfClosing && ++depth > maxSvgDepth) {
                return false;
            }
        }
        if (uses > maxSvgUses) {
            return false;
        }
    }
    return true;
}

bool looksLikeSVG(Bytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '<') {
        return false;
    }
    return text.find("<svg") != std::string_view::npos;
}

}  // namespace

std::optional<Format> sniff(Bytes bytes) {
    if (isPNG(bytes)) {
        return Format::png;
    }
    if (bytes.size() >= 6 && littleEndian(bytes, 0, 2) == 0 && littleEndian(bytes, 2, 2) == 1) {
        return Format::ico;
    }
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) {
        return Format::gif;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return Format::jpeg;
    }
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) {
        return Format::webp;
    }
    if (startsWith(bytes, "BM")) {
        return Format::bmp;
    }
    if (looksLikeSVG(bytes)) {
        return Format::svg;
    }
    return std::nullopt;
}

std::string_view pluginName(Format format) {
    switch (format) {
        case Format::png:
            return "png";
        case Format::ico:
            return "ico";
        case Format::gif:
            return "gif";
        case Format::jpeg:
            return "jpeg";
        case Format::webp:
            return "webp";
        case Format::bmp:
            return "bmp";
        case Format::svg:
            return "svg";
    }
    return "";
}

bool isBounded(Format format, Bytes bytes, int maxPixels) {
    switch (format) {
        case Format::ico:
            return isICOBounded(bytes, maxPixels);
        case Format::svg:
            return isSVGBounded(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        default:
            return true;
    }
}

}  // namespace wayrune::FaviconImageCheck
