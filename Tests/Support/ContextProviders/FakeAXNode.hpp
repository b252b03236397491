#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContextProviders/Support/AXNode.hpp"

namespace wayrune {

// What one scripted accessibility element shows. Fields in the order of designated
// initialisers: makeAXNode({.role = "AXTextField", .description = "Address", .value = "x"}).
struct AXSpec {
    std::optional<std::string> role = std::nullopt;
    std::optional<std::string> subrole = std::nullopt;
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> value = std::nullopt;
    std::optional<std::string> description = std::nullopt;
    std::optional<std::string> identifier = std::nullopt;
    std::optional<std::string> placeholder = std::nullopt;
    std::optional<CaptureRect> frame = std::nullopt;
    std::vector<AXNodePtr> children = {};
    std::optional<std::string> url = std::nullopt;
};

// An element of a scripted browser or messenger window. It answers exactly what its shape
// says and counts how often its children were read, so a test can tell which parts of a
// tree a reader entered.
class FakeAXNode final : public AXNode {
public:
    explicit FakeAXNode(AXSpec shape) : shape(std::move(shape)) {}

    AXSpec shape;
    mutable std::atomic<int> childrenReads{0};
    // Runs every time the children are read (to cancel a walk half-way, for example).
    std::function<void()> onChildrenRead;

    std::optional<std::string> role() const override { return shape.role; }
    std::optional<std::string> subrole() const override { return shape.subrole; }
    std::optional<std::string> title() const override { return shape.title; }
    std::optional<std::string> value() const override { return shape.value; }
    std::optional<std::string> description() const override { return shape.description; }
    std::optional<std::string> identifier() const override { return shape.identifier; }
    std::optional<std::string> placeholder() const override { return shape.placeholder; }
    std::optional<CaptureRect> frame() const override { return shape.frame; }
    std::optional<std::string> url() const override { return shape.url; }
    std::vector<AXNodePtr> children() const override {
        ++childrenReads;
        if (onChildrenRead)
            onChildrenRead();
        return shape.children;
    }
};

using FakeAXNodePtr = std::shared_ptr<FakeAXNode>;

inline FakeAXNodePtr makeAXNode(AXSpec shape) {
    return std::make_shared<FakeAXNode>(std::move(shape));
}

// A standard document window with the given title and contents.
inline FakeAXNodePtr makeAXWindow(std::optional<std::string> title,
                                  std::vector<AXNodePtr> children = {},
                                  std::optional<CaptureRect> frame = std::nullopt) {
    return makeAXNode({.role = "AXWindow",
                       .subrole = "AXStandardWindow",
                       .title = std::move(title),
                       .frame = frame,
                       .children = std::move(children)});
}

}  // namespace wayrune
