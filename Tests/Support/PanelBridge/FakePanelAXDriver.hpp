#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "Support/PanelBridge/AXWorld.hpp"

namespace wayrune {

// Readable node names in test failures.
inline void PrintTo(const AXNodeRef& node, std::ostream* os) {
    *os << node.description();
}

// The file information of the world: the real file system (fixtures live in real
// temporary folders) with display names, the user's names and the home folder set by
// the test.
class FakePanelFileSystem final : public PanelFileSystem {
public:
    std::optional<FileFacts> facts(const std::string& path) const override;
    std::optional<std::vector<std::string>> entries(const std::string& path) const override;
    std::optional<std::string> displayName(const std::string& path) const override;
    std::string homeDirectory() const override { return home; }
    std::string userShortName() const override { return shortName; }
    std::string userFullName() const override { return fullName; }

    std::string home = "/nonexistent-home";
    std::string shortName = "tester";
    std::string fullName = "Test User";
    // Display names by exact path; other existing paths show their last component.
    std::map<std::string, std::string> displayNames;
    // Paths whose facts cannot be read (as if permission were denied).
    std::set<std::string> unreadable;

private:
    LocalPanelFileSystem local;
};

// `PanelAXDriver` over an `AXWorld`: every primitive reads or changes the world, so the
// driver's own portable code (attribute mapping, window lists, observer registry, the
// recent-folder read) runs exactly as it does over the platform.
class FakePanelAXDriver final : public PanelAXDriver {
public:
    explicit FakePanelAXDriver(AXWorld& world);
    ~FakePanelAXDriver() override;

    AXWorld& world() { return world_; }
    FakePanelFileSystem& files() { return files_; }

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
    std::optional<PropertyListValue> preferenceValue(std::string_view domain,
                                                     std::string_view key) override;
    std::optional<std::string> resolveBookmark(const PropertyListValue::Data& bookmark) override;
    const PanelFileSystem& fileSystem() const override { return files_; }

    // Whether the world's system-wide element is offered (on by default).
    bool systemWideAvailable = true;

private:
    static constexpr std::uint64_t systemWideHandle = ~std::uint64_t{0};

    AXWorld& world_;
    FakePanelFileSystem files_;
};

}  // namespace wayrune
