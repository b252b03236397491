#pragma once

#include <cstdint>
#include <string>

namespace wayrune {

// The text of an editable element. The text is UTF-8; the selection counts UTF-16 units,
// as the Accessibility interface does.
struct AXTextState {
    std::string value;
    std::int64_t selectionLocation = 0;
    std::int64_t selectionLength = 0;

    bool operator==(const AXTextState&) const = default;
};

}  // namespace wayrune
