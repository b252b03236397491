#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "PanelBridge/Driver/AXNodeAttributes.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"

namespace wayrune {

// The selected items of a list, table, outline or browser: at most the first 64 items,
// and the full number of selected items.
struct AXSelection {
    std::vector<AXNodeRef> items;
    std::int64_t count = 0;
    bool operator==(const AXSelection&) const = default;
};

// The read-only view of an Accessibility tree that the tree scanner walks. None of the
// operations fails: what cannot be read arrives as the empty result.
class AXTreeReading {
public:
    virtual ~AXTreeReading() = default;

    // The attribute record of a node; the defaults of `AXNodeAttributes` where unreadable.
    virtual AXNodeAttributes attributes(const AXNodeRef& node) = 0;
    // The elements of a list-valued attribute ("AXChildren", "AXSheets", ...); the empty
    // list on any error, an absent value or a value of another kind.
    virtual std::vector<AXNodeRef> elements(const AXNodeRef& node, std::string_view attribute) = 0;
    // The selection of a collection; (no items, 0) when nothing can be read.
    virtual AXSelection selection(const AXNodeRef& node) = 0;
};

}  // namespace wayrune
