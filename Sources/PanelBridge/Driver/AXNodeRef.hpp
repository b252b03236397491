#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace wayrune {

// One live platform element. The platform's element object is opaque to the bridge; a
// driver hands out a stable number per element so that two reads of the same element
// compare equal. Zero is never a valid element.
struct AXElementBox {
    std::uint64_t element = 0;
    bool operator==(const AXElementBox&) const = default;
};

// A node of a test tree, identified by its number. Every read of a driver returns its
// empty result for a mock node, so such trees are served only by test readers.
struct AXMockNode {
    std::int64_t number = 0;
    bool operator==(const AXMockNode&) const = default;
};

// The identity of one node of an Accessibility tree. An element never equals a mock.
struct AXNodeRef {
    using Storage = std::variant<AXElementBox, AXMockNode>;
    Storage storage;

    static AXNodeRef element(std::uint64_t handle) { return {AXElementBox{handle}}; }
    static AXNodeRef element(AXElementBox box) { return {box}; }
    static AXNodeRef mock(std::int64_t number) { return {AXMockNode{number}}; }

    bool isMock() const { return std::holds_alternative<AXMockNode>(storage); }
    // The live element, or nothing for a mock node.
    std::optional<AXElementBox> elementBox() const {
        if (const auto* box = std::get_if<AXElementBox>(&storage))
            return *box;
        return std::nullopt;
    }
    std::optional<std::int64_t> mockNumber() const {
        if (const auto* node = std::get_if<AXMockNode>(&storage))
            return node->number;
        return std::nullopt;
    }

    // "mock#<n>" or "ax#<n>"; for logs only, not stable from one run to the next.
    std::string description() const;

    bool operator==(const AXNodeRef&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::AXElementBox> {
    std::size_t operator()(const wayrune::AXElementBox& box) const noexcept {
        return std::hash<std::uint64_t>{}(box.element);
    }
};

template <>
struct std::hash<wayrune::AXNodeRef> {
    std::size_t operator()(const wayrune::AXNodeRef& node) const noexcept;
};
