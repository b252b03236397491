#include "ContextProviders/Support/SystemAXNode.hpp"

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

SystemAXNode::SystemAXNode(AXPlatformElementPtr element, float timeout)
    : element_(std::move(element)), timeout_(timeout) {
    if (element_)
        element_->setMessagingTimeout(timeout_);
}

AXPlatformElementPtr SystemAXNode::copyElement(AXPlatformElement& element, std::string_view name) {
    const auto value = element.copyAttributeValue(name);
    if (!value)
        return nullptr;
    if (const auto* child = std::get_if<AXPlatformElementPtr>(&*value))
        return *child;
    return nullptr;
}

const std::map<std::string, AXPlatformValue, std::less<>>& SystemAXNode::attributes() const {
    if (attributes_)
        return *attributes_;
    attributes_.emplace();
    if (!element_)
        return *attributes_;
    const std::vector<std::string> names(batchNames.begin(), batchNames.end());
    const auto values = element_->copyMultipleAttributeValues(names);
    // A reply of any other length cannot be matched to the names safely.
    if (!values || values->size() != batchNames.size())
        return *attributes_;
    for (std::size_t i = 0; i < batchNames.size(); ++i) {
        const AXPlatformValue& value = (*values)[i];
        if (std::holds_alternative<AXPlatformError>(value) ||
            std::holds_alternative<AXPlatformNull>(value)) {
            continue;
        }
        attributes_->emplace(std::string(batchNames[i]), value);
    }
    return *attributes_;
}

std::optional<std::string> SystemAXNode::string(std::string_view name) const {
    const auto& all = attributes();
    const auto found = all.find(name);
    if (found == all.end())
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        std::string trimmed = unicode::trimWhiteSpace(*text);
        if (trimmed.empty())
            return std::nullopt;
        return trimmed;
    }
    if (const auto* url = std::get_if<AXPlatformURL>(&found->second))
        return url->absoluteString;
    return std::nullopt;
}

std::optional<std::string> SystemAXNode::url() const {
    if (!element_ || role() != "AXWebArea")
        return std::nullopt;
    const auto value = element_->copyAttributeValue("AXURL");
    if (!value)
        return std::nullopt;
    if (const auto* url = std::get_if<AXPlatformURL>(&*value); url && !url->absoluteString.empty())
        return url->absoluteString;
    if (const auto* text = std::get_if<std::string>(&*value); text && !text->empty())
        return *text;
    return std::nullopt;
}

std::optional<CaptureRect> SystemAXNode::frame() const {
    const auto& all = attributes();
    const auto position = all.find("AXPosition");
    const auto size = all.find("AXSize");
    if (position == all.end() || size == all.end())
        return std::nullopt;
    const auto* point = std::get_if<AXPlatformPoint>(&position->second);
    const auto* extent = std::get_if<AXPlatformSize>(&size->second);
    if (!point || !extent)
        return std::nullopt;
    return CaptureRect{point->x, point->y, extent->width, extent->height};
}

std::vector<AXNodePtr> SystemAXNode::children() const {
    if (children_)
        return *children_;
    children_.emplace();
    if (!element_)
        return *children_;
    const auto value = element_->copyAttributeValue("AXChildren");
    if (!value)
        return *children_;
    const auto* list = std::get_if<AXPlatformElementList>(&*value);
    if (!list)
        return *children_;
    const std::size_t count = std::min(list->elements.size(), maxChildren);
    for (std::size_t i = 0; i < count; ++i) {
        if (!list->elements[i])
            continue;
        children_->push_back(std::make_shared<SystemAXNode>(list->elements[i], timeout_));
    }
    return *children_;
}

}  // namespace wayrune
