#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"

#include <signal.h>

#include <cerrno>
#include <cmath>

namespace wayrune {

SystemPanelAXDriver::SystemPanelAXDriver()
    : SystemPanelAXDriver(LocalPanelFileSystem().homeDirectory() + "/Library/Preferences") {}

SystemPanelAXDriver::SystemPanelAXDriver(std::string folder)
    : preferencesFolder(std::move(folder)) {}

SystemPanelAXDriver::~SystemPanelAXDriver() {
    unobserveAll();
}

AXAttributeValue SystemPanelAXDriver::copyAttributeValue(const AXElementBox&, std::string_view) {
    return AXError{AXStatus::apiDisabled};
}

std::optional<std::vector<AXAttributeValue>> SystemPanelAXDriver::copyAttributeValues(
    const AXElementBox&, std::span<const std::string_view>) {
    return std::nullopt;
}

std::int32_t SystemPanelAXDriver::setAttributeValue(const AXElementBox&, std::string_view,
                                                    const AXAttributeValue&) {
    return AXStatus::apiDisabled;
}

std::int32_t SystemPanelAXDriver::performAction(const AXElementBox&, std::string_view) {
    return AXStatus::apiDisabled;
}

std::optional<AXElementBox> SystemPanelAXDriver::applicationElement(std::int32_t) {
    return std::nullopt;
}

std::optional<AXElementBox> SystemPanelAXDriver::systemWideElement() {
    return std::nullopt;
}

std::optional<std::int32_t> SystemPanelAXDriver::processOf(const AXElementBox&) {
    return std::nullopt;
}

bool SystemPanelAXDriver::processExists(std::int32_t pid) {
    if (pid < 1)
        return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::optional<AXObserverID> SystemPanelAXDriver::createObserver(std::int32_t) {
    return std::nullopt;
}

std::int32_t SystemPanelAXDriver::addNotification(AXObserverID, const AXElementBox&,
                                                  std::string_view) {
    return AXStatus::apiDisabled;
}

std::int32_t SystemPanelAXDriver::removeNotification(AXObserverID, const AXElementBox&,
                                                     std::string_view) {
    return AXStatus::apiDisabled;
}

void SystemPanelAXDriver::destroyObserver(AXObserverID) {}

bool SystemPanelAXDriver::postKeyEvents(std::uint16_t, std::uint64_t) {
    return false;
}

bool SystemPanelAXDriver::postUnicodeEvents(std::u16string_view) {
    return false;
}

std::optional<std::int32_t> SystemPanelAXDriver::frontmostProcess() {
    return std::nullopt;
}

double SystemPanelAXDriver::secondsSinceLastKeyDown() {
    return std::nan("");
}

double SystemPanelAXDriver::secondsSinceLastMouseUp() {
    return std::nan("");
}

bool SystemPanelAXDriver::isEscapeKeyDown() {
    return false;
}

std::optional<AXPoint> SystemPanelAXDriver::pointerLocation() {
    return std::nullopt;
}

std::optional<double> SystemPanelAXDriver::mainDisplayHeight() {
    return std::nullopt;
}

bool SystemPanelAXDriver::installKeyDownMonitors(KeyDownHandler) {
    return false;
}

void SystemPanelAXDriver::removeKeyDownMonitors() {}

bool SystemPanelAXDriver::isProcessTrusted() {
    return false;
}

bool SystemPanelAXDriver::promptForTrust() {
    return false;
}

std::optional<PropertyListValue> SystemPanelAXDriver::preferenceValue(std::string_view domain,
                                                                      std::string_view key) {
    std::string file;
    if (domain == anyApplicationDomain) {
        file = ".GlobalPreferences";
    } else if (isPlainDomain(domain)) {
        file = std::string(domain);
    } else {
        return std::nullopt;
    }
    const auto content = readPropertyListFile(preferencesFolder + "/" + file + ".plist");
    if (!content)
        return std::nullopt;
    const auto* value = content->find(key);
    if (!value)
        return std::nullopt;
    return *value;
}

std::optional<std::string> SystemPanelAXDriver::resolveBookmark(const PropertyListValue::Data&) {
    return std::nullopt;
}

}  // namespace wayrune
