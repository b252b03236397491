#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ContextProviders/Support/AXNode.hpp"
#include "ContextProviders/Support/AXPlatform.hpp"

namespace wayrune {

// An `AXNode` over a platform element. The nine attributes the getters need are fetched
// in one request the first time any getter runs, and the children in one more request the
// first time they are asked for; both are kept for the node's life, so a node is a
// snapshot of the element as first read. Not thread-safe: one capture uses it at a time.
class SystemAXNode final : public AXNode {
public:
    static constexpr std::array<std::string_view, 9> batchNames{
        "AXRole",       "AXSubrole",          "AXTitle",    "AXValue", "AXDescription",
        "AXIdentifier", "AXPlaceholderValue", "AXPosition", "AXSize"};
    // At most this many children of one element are read.
    static constexpr std::size_t maxChildren = 600;

    // Stores the element and sets its messaging time-out; reads nothing yet.
    SystemAXNode(AXPlatformElementPtr element, float timeout);

    // The attribute `name` of `element` when it is an element; nothing otherwise.
    static AXPlatformElementPtr copyElement(AXPlatformElement& element, std::string_view name);

    std::optional<std::string> role() const override { return string("AXRole"); }
    std::optional<std::string> subrole() const override { return string("AXSubrole"); }
    std::optional<std::string> title() const override { return string("AXTitle"); }
    std::optional<std::string> value() const override { return string("AXValue"); }
    std::optional<std::string> description() const override { return string("AXDescription"); }
    std::optional<std::string> identifier() const override { return string("AXIdentifier"); }
    std::optional<std::string> placeholder() const override { return string("AXPlaceholderValue"); }
    std::optional<CaptureRect> frame() const override;
    std::vector<AXNodePtr> children() const override;
    // Asked of web areas only, in a request of its own.
    std::optional<std::string> url() const override;

    const AXPlatformElementPtr& element() const { return element_; }

private:
    const std::map<std::string, AXPlatformValue, std::less<>>& attributes() const;
    // A text attribute trimmed (empty gives nothing), an address as it is, else nothing.
    std::optional<std::string> string(std::string_view name) const;

    AXPlatformElementPtr element_;
    float timeout_;
    mutable std::optional<std::map<std::string, AXPlatformValue, std::less<>>> attributes_;
    mutable std::optional<std::vector<AXNodePtr>> children_;
};

}  // namespace wayrune
