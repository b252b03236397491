#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContextProviders/Support/CaptureRect.hpp"

namespace wayrune {

class AXNode;
// Nodes are reference objects: two handles name the same node only when they point to the
// same object, and callers rely on that (to leave the primary window out of a list).
using AXNodePtr = std::shared_ptr<AXNode>;

// A read-only view of one accessibility element, the context providers' only way to look
// at another application's windows. A getter answers nothing when the attribute is
// missing, null, an error, unreadable in time or of another type; text getters answer
// trimmed, non-empty text (an address value is given as it is).
class AXNode {
public:
    virtual ~AXNode() = default;

    virtual std::optional<std::string> role() const = 0;
    virtual std::optional<std::string> subrole() const = 0;
    virtual std::optional<std::string> title() const = 0;
    virtual std::optional<std::string> value() const = 0;
    virtual std::optional<std::string> description() const = 0;
    virtual std::optional<std::string> identifier() const = 0;
    virtual std::optional<std::string> placeholder() const = 0;
    // Origin and size in screen points, origin at the top left.
    virtual std::optional<CaptureRect> frame() const = 0;
    // The child elements in their order; empty when they cannot be read.
    virtual std::vector<AXNodePtr> children() const = 0;
    // A web area's document address, as the document states it; nothing for anything else.
    virtual std::optional<std::string> url() const { return std::nullopt; }
};

}  // namespace wayrune
