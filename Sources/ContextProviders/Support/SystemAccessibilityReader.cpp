#include "ContextProviders/Support/SystemAccessibilityReader.hpp"

#include <algorithm>

#include "ContextProviders/Support/AXWindowSelection.hpp"
#include "ContextProviders/Support/SystemAXNode.hpp"

namespace wayrune {

AXNodePtr AccessibilityReading::hostWindow(std::int32_t pid) const {
    if (!isProcessTrusted())
        return nullptr;
    AXNodePtr window = focusedWindow(pid);
    if (!window)
        return nullptr;
    if (!AXWindowSelection::qualifies(*window))
        return nullptr;
    return window;
}

SystemAccessibilityReader::SystemAccessibilityReader(float messagingTimeout,
                                                     std::shared_ptr<const AXPlatform> platform)
    : messagingTimeout_(messagingTimeout),
      platform_(platform ? std::move(platform) : std::make_shared<SystemAXPlatform>()) {}

bool SystemAccessibilityReader::isProcessTrusted() const {
    return platform_->isProcessTrusted();
}

AXPlatformElementPtr SystemAccessibilityReader::application(std::int32_t pid) const {
    if (pid <= 0 || !platform_->isProcessTrusted())
        return nullptr;
    AXPlatformElementPtr app = platform_->applicationElement(pid);
    if (app)
        app->setMessagingTimeout(messagingTimeout_);
    return app;
}

AXNodePtr SystemAccessibilityReader::wrap(AXPlatformElementPtr element) const {
    return std::make_shared<SystemAXNode>(std::move(element), messagingTimeout_);
}

AXNodePtr SystemAccessibilityReader::focusedWindow(std::int32_t pid) const {
    const AXPlatformElementPtr app = application(pid);
    if (!app)
        return nullptr;
    for (const char* attribute : {"AXFocusedWindow", "AXMainWindow"}) {
        if (AXPlatformElementPtr element = SystemAXNode::copyElement(*app, attribute)) {
            AXNodePtr window = wrap(std::move(element));
            if (AXWindowSelection::qualifies(*window))
                return window;
        }
    }
    const auto listed = app->copyAttributeValue("AXWindows");
    if (!listed)
        return nullptr;
    const auto* list = std::get_if<AXPlatformElementList>(&*listed);
    if (!list)
        return nullptr;
    std::vector<AXNodePtr> windows;
    for (const auto& element : list->elements) {
        if (element)
            windows.push_back(wrap(element));
    }
    return AXWindowSelection::selectNonDialogWindow(windows);
}

std::vector<AXNodePtr> SystemAccessibilityReader::candidateWindows(std::int32_t pid) const {
    const AXPlatformElementPtr app = application(pid);
    if (!app)
        return {};
    std::vector<AXPlatformElementPtr> gathered;
    const auto add = [&gathered](const AXPlatformElementPtr& element) {
        if (!element)
            return;
        const bool seen = std::any_of(gathered.begin(), gathered.end(), [&](const auto& other) {
            return other->isSameElement(*element);
        });
        if (!seen)
            gathered.push_back(element);
    };
    add(SystemAXNode::copyElement(*app, "AXFocusedWindow"));
    add(SystemAXNode::copyElement(*app, "AXMainWindow"));
    if (const auto listed = app->copyAttributeValue("AXWindows")) {
        if (const auto* list = std::get_if<AXPlatformElementList>(&*listed)) {
            const std::size_t count = std::min(list->elements.size(), maxListedWindows);
            for (std::size_t i = 0; i < count; ++i)
                add(list->elements[i]);
        }
    }
    std::vector<AXNodePtr> windows;
    for (const auto& element : gathered) {
        AXNodePtr window = wrap(element);
        if (AXWindowSelection::qualifies(*window))
            windows.push_back(std::move(window));
    }
    return windows;
}

}  // namespace wayrune
