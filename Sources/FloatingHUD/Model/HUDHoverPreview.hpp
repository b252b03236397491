#pragma once

#include <optional>
#include <string>

namespace wayrune {

// What the preview bar says about the element under the pointer, or the status line.
struct HUDHoverPreview {
    std::string symbolName;
    std::string pathText;  // a folder path or a message
    std::optional<std::string> trailingHint;
    bool isWarning = false;

    bool operator==(const HUDHoverPreview&) const = default;
};

}  // namespace wayrune
