#include "Support/PanelBridge/FakePanelAXDriver.hpp"

#include <filesystem>

namespace wayrune {

std::optional<FileFacts> FakePanelFileSystem::facts(const std::string& path) const {
    if (unreadable.contains(path))
        return std::nullopt;
    return local.facts(path);
}

std::optional<std::vector<std::string>> FakePanelFileSystem::entries(
    const std::string& path) const {
    if (unreadable.contains(path))
        return std::nullopt;
    return local.entries(path);
}

std::optional<std::string> FakePanelFileSystem::displayName(const std::string& path) const {
    const auto found = displayNames.find(path);
    if (found != displayNames.end())
        return found->second;
    return local.displayName(path);
}

FakePanelAXDriver::FakePanelAXDriver(AXWorld& world) : world_(world) {
    world_.setDeliver([this](std::uint64_t observer, AXWorld::NodeID node, std::string name) {
        deliverNotification(observer, AXElementBox{node}, name);
    });
}

FakePanelAXDriver::~FakePanelAXDriver() {
    unobserveAll();
    world_.setDeliver({});
    world_.keyMonitor = {};
}

AXAttributeValue FakePanelAXDriver::copyAttributeValue(const AXElementBox& element,
                                                       std::string_view attribute) {
    if (element.element == systemWideHandle) {
        if (attribute != "AXFocusedUIElement")
            return AXError{AXStatus::attributeUnsupported};
        const auto focused = world_.systemFocusedElement();
        if (!focused)
            return AXError{AXStatus::noValue};
        return AXElementBox{*focused};
    }
    return world_.read(element.element, attribute);
}

std::optional<std::vector<AXAttributeValue>> FakePanelAXDriver::copyAttributeValues(
    const AXElementBox& element, std::span<const std::string_view> attributes) {
    return world_.readMany(element.element, attributes);
}

std::int32_t FakePanelAXDriver::setAttributeValue(const AXElementBox& element,
                                                  std::string_view attribute,
                                                  const AXAttributeValue& value) {
    return world_.write(element.element, attribute, value);
}

std::int32_t FakePanelAXDriver::performAction(const AXElementBox& element,
                                              std::string_view action) {
    return world_.perform(element.element, action);
}

std::optional<AXElementBox> FakePanelAXDriver::applicationElement(std::int32_t pid) {
    const auto app = world_.applicationNode(pid);
    if (app == 0)
        return std::nullopt;
    return AXElementBox{app};
}

std::optional<AXElementBox> FakePanelAXDriver::systemWideElement() {
    if (!systemWideAvailable)
        return std::nullopt;
    return AXElementBox{systemWideHandle};
}

std::optional<std::int32_t> FakePanelAXDriver::processOf(const AXElementBox& element) {
    // A destroyed object names no process, as on the accessibility bus.
    const auto pid = world_.exists(element.element) ? world_.processOf(element.element) : 0;
    if (pid == 0)
        return std::nullopt;
    return pid;
}

bool FakePanelAXDriver::processExists(std::int32_t pid) {
    return world_.isAlive(pid);
}

std::optional<AXObserverID> FakePanelAXDriver::createObserver(std::int32_t pid) {
    return world_.createObserver(pid);
}

std::int32_t FakePanelAXDriver::addNotification(AXObserverID observer, const AXElementBox& element,
                                                std::string_view notification) {
    return world_.addNotification(observer, element.element, notification);
}

std::int32_t FakePanelAXDriver::removeNotification(AXObserverID observer,
                                                   const AXElementBox& element,
                                                   std::string_view notification) {
    return world_.removeNotification(observer, element.element, notification);
}

void FakePanelAXDriver::destroyObserver(AXObserverID observer) {
    world_.destroyObserver(observer);
}

bool FakePanelAXDriver::postKeyEvents(std::uint16_t keyCode, std::uint64_t flags) {
    world_.postSyntheticKey(keyCode, flags);
    return true;
}

bool FakePanelAXDriver::postUnicodeEvents(std::u16string_view chunk) {
    world_.postSyntheticText(chunk);
    return true;
}

std::optional<std::int32_t> FakePanelAXDriver::frontmostProcess() {
    return world_.frontmost();
}

double FakePanelAXDriver::secondsSinceLastKeyDown() {
    return world_.secondsSinceLastKeyDown();
}

double FakePanelAXDriver::secondsSinceLastMouseUp() {
    return world_.secondsSinceLastMouseUp();
}

bool FakePanelAXDriver::isEscapeKeyDown() {
    return world_.escapeHeld();
}

std::optional<AXPoint> FakePanelAXDriver::pointerLocation() {
    return world_.pointer();
}

std::optional<double> FakePanelAXDriver::mainDisplayHeight() {
    return world_.mainDisplayHeight;
}

bool FakePanelAXDriver::installKeyDownMonitors(KeyDownHandler handler) {
    if (!world_.keyMonitorsAvailable)
        return false;
    world_.keyMonitor = std::move(handler);
    return true;
}

void FakePanelAXDriver::removeKeyDownMonitors() {
    world_.keyMonitor = {};
}

bool FakePanelAXDriver::isProcessTrusted() {
    return world_.trusted;
}

bool FakePanelAXDriver::promptForTrust() {
    ++world_.trustPrompts;
    return world_.trusted;
}

std::optional<PropertyListValue> FakePanelAXDriver::preferenceValue(std::string_view domain,
                                                                    std::string_view key) {
    return world_.preference(domain, key);
}

std::optional<std::string> FakePanelAXDriver::resolveBookmark(
    const PropertyListValue::Data& bookmark) {
    return world_.resolveBookmark(bookmark);
}

}  // namespace wayrune
