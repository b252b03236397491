#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LinuxAccessibility/Vocabulary/AXNotificationMapper.hpp"
#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "LinuxAccessibility/Toolkits/Gtk4Navigator.hpp"
#include "LinuxAccessibility/Session/X11Session.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/Driver/VirtualGoToSheet.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// The production driver on the Linux desktop. Other applications' trees come from the
// accessibility bus and are presented in the Accessibility vocabulary the bridge reads
// (`AtspiAXTree`): only shown objects, the toolkits' file dialogs tagged as the system's
// dialogs with their folder as the window's document. Observers are one set of bus
// listeners for the whole session, routed to the registrations of each observed process
// (`AXNotificationMapper`). Window properties, the pointer, the display and the user's
// raw input come from the X11 session.
//
// The process's own windows are never read through the bus, where a request to oneself
// deadlocks; given an in-process source for them (`selfSource`), the driver reads and
// acts on them through that source instead, presented in the same vocabulary, so the
// onboarding's demonstration dialog is detected and driven like any other.
//
// Synthetic keys and text go through XTest, only while a window is active, checked again
// before every key. Bookmarks are not resolved. Without a bus, without an X11 session or on
// Wayland, every Accessibility primitive reports `apiDisabled` or nothing and the process is not
// trusted, so the bridge does not start. Preference files are read as property lists from
// "~/Library/Preferences".
class SystemPanelAXDriver final : public PanelAXDriver {
public:
    struct Options {
        // Replaces "~/Library/Preferences".
        std::string preferencesFolder;
        // This process (0: getpid()); never read through the bus.
        std::int32_t selfPID = 0;
        // Replaces the trust check (an X11 session with XTest, the bus, IsEnabled).
        std::function<bool()> trusted;
        // Delivers the bus's events from a timer on the loop; off for sources that call
        // their handler themselves.
        bool pumpEvents = true;
    };

    // A driver without a session: nothing is connected, nothing is trusted.
    SystemPanelAXDriver();
    explicit SystemPanelAXDriver(std::string preferencesFolder);
    // The production driver: the session's accessibility bus and X11 display, when they
    // are there, and `selfSource` for this process's own windows. Events are delivered on
    // `loop`, which must outlive the driver.
    explicit SystemPanelAXDriver(MainLoop& loop, std::unique_ptr<AtspiSource> selfSource = nullptr);
    // A driver over the given bus and X11 session (either may be null) and, when given,
    // `selfSource` for this process's own objects, read on the loop's thread.
    SystemPanelAXDriver(MainLoop& loop, std::unique_ptr<AtspiSource> source,
                        std::unique_ptr<X11Session> x11, Options options,
                        std::unique_ptr<AtspiSource> selfSource = nullptr);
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
    // The owner of `_NET_ACTIVE_WINDOW`; without a window manager, the process of the
    // active window on the bus.
    std::optional<std::int32_t> frontmostProcess() override;
    // Both count every input the X server had handled when asked, and the key monitors
    // have had every key before it: the input reader is synchronised first (a click that
    // closed a dialog must not be judged missing because the dialog's end came first).
    double secondsSinceLastKeyDown() override;
    double secondsSinceLastMouseUp() override;
    bool isEscapeKeyDown() override;
    std::optional<AXPoint> pointerLocation() override;
    std::optional<double> mainDisplayHeight() override;
    bool installKeyDownMonitors(KeyDownHandler handler) override;
    void removeKeyDownMonitors() override;
    // An X11 session (not Wayland) with XTest, a reachable accessibility bus and
    // `IsEnabled` set.
    bool isProcessTrusted() override;
    // Sets `IsEnabled` (never `ScreenReaderEnabled`, which starts a screen reader), then
    // checks again.
    bool promptForTrust() override;
    // The value under `key` of "<domain>.plist" (".GlobalPreferences.plist" for any
    // application) in the preferences folder; nothing for a domain that is not a plain
    // reverse-DNS identifier, a missing file or key.
    std::optional<PropertyListValue> preferenceValue(std::string_view domain,
                                                     std::string_view key) override;
    // Bookmarks cannot be resolved here: always nothing.
    std::optional<std::string> resolveBookmark(const PropertyListValue::Data& bookmark) override;
    const PanelFileSystem& fileSystem() const override { return files; }

    // The presented tree, for diagnostics, tests and the context providers' readers,
    // which share it on the loop's thread; null without a bus.
    AtspiAXTree* tree() { return axTree.get(); }
    // The X11 session; null without one.
    X11Session* x11Session() { return x11.get(); }
    // Also hands every bus event to `listener`, on the loop's thread, once the tree has
    // learnt from it.
    void addEventListener(std::function<void(const AtspiEvent&)> listener);
    // The element box of a bus object and back.
    static AXElementBox boxOf(AtspiNode node) { return AXElementBox{node}; }

    // The element that stands for the whole session.
    static constexpr std::uint64_t systemWideBox = std::uint64_t{1} << 62;

private:
    struct Observer {
        std::int32_t pid = 0;
        std::set<std::pair<std::uint64_t, std::string>> registrations;  // (element, name)
    };

    void handleEvent(const AtspiEvent& event);
    void deliver(const AXMappedNotification& notification);
    AtspiAXAttributes recordOf(AtspiNode node);
    bool sheetIsOpenIn(AtspiNode application);
    // The recognised dialog in front (its process in `pid`), or null.
    const RecognisedDialog* frontmostDialog(std::int32_t& pid);
    bool openSheet();
    bool sheetKey(std::uint16_t keyCode, std::uint64_t modifiers);
    // Runs the dialog's navigator with the sheet's text and removes the sheet.
    bool confirmSheet();
    // The keys GTK 4's navigator types with.
    Gtk4Keyboard navigatorKeyboard();
    std::int32_t setSheetValue(AtspiNode node, std::string_view attribute,
                               const AXAttributeValue& value);
    // The window synthetic keys would reach (0 without a window manager); nothing when
    // keys cannot be posted or no window is active.
    std::optional<X11Session::Window> keyTarget();
    AXAttributeValue attributeOf(AtspiNode node, std::string_view attribute);
    // Where the process's window with that title is on the screen (GTK 4 does not know).
    std::optional<AtspiRect> clientWindowFrame(std::int32_t pid, const std::string& title);
    bool hasBus() const { return axTree != nullptr; }
    // Whether `pid` is this process and cannot be read (no in-process source).
    bool isUnreadableSelf(std::int32_t pid) const { return pid == selfPID && !readsSelf; }

    LocalPanelFileSystem files;
    std::string preferencesFolder;
    std::int32_t selfPID = 0;
    // An in-process source answers for this process.
    bool readsSelf = false;
    // A real accessibility bus was given (not only the in-process source).
    bool hasAccessibilityBus = false;
    std::function<bool()> trustOverride;
    std::unique_ptr<AtspiSource> source;
    std::unique_ptr<X11Session> x11;
    std::unique_ptr<AtspiAXTree> axTree;
    std::unique_ptr<AXNotificationMapper> mapper;
    std::mutex observerLock;
    std::map<AXObserverID, Observer> observers;                          // guarded by observerLock
    std::vector<std::function<void(const AtspiEvent&)>> eventListeners;  // loop's thread
    AXObserverID nextObserver = 1;
    ScopedTimer pump;
    MainLoop* mainLoop = nullptr;  // null for the drivers without a session
    VirtualGoToSheet sheet;
};

}  // namespace wayrune
