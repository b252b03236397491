#pragma once

#include <string>

#include "PanelBridge/Driver/PanelAXDriver.hpp"

namespace wayrune {

// The production driver. This platform has no Accessibility interface, no synthetic
// keyboard events, no key monitors and no pointer or display queries, so each of those
// primitives reports "unavailable" (an `AXError` of `apiDisabled`, nothing, false or NaN)
// and the process is never trusted: the bridge sees no windows and cannot start. What
// the platform does have is real: process existence, the file system, and preference
// files read as property lists from "~/Library/Preferences".
class SystemPanelAXDriver final : public PanelAXDriver {
public:
    SystemPanelAXDriver();
    // `preferencesFolder` replaces "~/Library/Preferences".
    explicit SystemPanelAXDriver(std::string preferencesFolder);
    ~SystemPanelAXDriver() override;

    AXAttributeValue copyAttributeValue(const AXElementBox& element,
                                        std::string_view attribute) override;
    std::optional<std::vector<AXAttributeValue>> copyAttributeValues(
        const AXElementBox& element, std::span<const std::string_view> attributes) override;
    std::int32_t setAttributeValue(const AXElementBox& element, std::string_view attribute,
                                   const AXAttributeValue& value) override;
    std::int32_t performAction(const AXElementBox& element, std::string_view action) override;
    std::optional<AXElementBox> applicationElement(std::int32_t pid) override;
    std::optional<AXElementBox> systemWideElement() override;
    std::optional<std::int32_t> processOf(const AXElementBox& element) override;
    // kill(pid, 0): a process that exists but belongs to someone else still exists.
    bool processExists(std::int32_t pid) override;
    std::optional<AXObserverID> createObserver(std::int32_t pid) override;
    std::int32_t addNotification(AXObserverID observer, const AXElementBox& element,
                                 std::string_view notification) override;
    std::int32_t removeNotification(AXObserverID observer, const AXElementBox& element,
                                    std::string_view notification) override;
    void destroyObserver(AXObserverID observer) override;
    bool postKeyEvents(std::uint16_t keyCode, std::uint64_t flags) override;
    bool postUnicodeEvents(std::u16string_view chunk) override;
    std::optional<std::int32_t> frontmostProcess() override;
    double secondsSinceLastKeyDown() override;
    double secondsSinceLastMouseUp() override;
    bool isEscapeKeyDown() override;
    std::optional<AXPoint> pointerLocation() override;
    std::optional<double> mainDisplayHeight() override;
    bool installKeyDownMonitors(KeyDownHandler handler) override;
    void removeKeyDownMonitors() override;
    bool isProcessTrusted() override;
    bool promptForTrust() override;
    // The value under `key` of "<domain>.plist" (".GlobalPreferences.plist" for any
    // application) in the preferences folder; nothing for a domain that is not a plain
    // reverse-DNS identifier, a missing file or key.
    std::optional<PropertyListValue> preferenceValue(std::string_view domain,
                                                     std::string_view key) override;
    // Bookmarks cannot be resolved here: always nothing.
    std::optional<std::string> resolveBookmark(const PropertyListValue::Data& bookmark) override;
    const PanelFileSystem& fileSystem() const override { return files; }

private:
    LocalPanelFileSystem files;
    std::string preferencesFolder;
};

}  // namespace wayrune
