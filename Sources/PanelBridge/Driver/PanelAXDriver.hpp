#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PanelBridge/Directory/PanelFileSystem.hpp"
#include "PanelBridge/Directory/PropertyListValue.hpp"
#include "PanelBridge/Driver/AXAttributeValue.hpp"
#include "PanelBridge/Driver/AXGeometry.hpp"
#include "PanelBridge/Driver/AXNodeAttributes.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Driver/AXObservedEvent.hpp"
#include "PanelBridge/Driver/AXTextState.hpp"
#include "PanelBridge/Driver/AXTreeReading.hpp"

namespace wayrune {

using AXEventHandler = std::function<void(const AXObservedEvent&)>;
// A key-down seen by the key monitors: the virtual key code and the event's modifier
// flags (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000).
using KeyDownHandler = std::function<void(std::uint16_t keyCode, std::uint64_t flags)>;
// The number a platform gives one Accessibility observer (one per observed process).
using AXObserverID = std::uint64_t;

// The one seam through which the dialog bridge touches other applications.
//
// It has two layers. The public operations (reading a node, the windows of a process,
// observing, writing, the recent navigation folders) are this class's own portable code
// and behave alike in every driver. They are built on the platform primitives below,
// which each driver implements; a primitive's comment says what it returns when the
// platform cannot do it. All operations are called on the main thread unless a comment
// says otherwise.
//
// A derived driver must call `unobserveAll()` in its own destructor: the base destructor
// can no longer reach the derived primitives.
class PanelAXDriver : public AXTreeReading {
public:
    PanelAXDriver();
    ~PanelAXDriver() override;
    PanelAXDriver(const PanelAXDriver&) = delete;
    PanelAXDriver& operator=(const PanelAXDriver&) = delete;

    // ---- Reading -------------------------------------------------------------------

    // One batched read of the 13 attributes; the record's defaults where a value is
    // unreadable or of another kind, and all defaults for a mock node or a failed read.
    AXNodeAttributes attributes(const AXNodeRef& node) final;
    // The elements of a list-valued attribute; empty on any error or for a mock node.
    std::vector<AXNodeRef> elements(const AXNodeRef& node, std::string_view attribute) final;
    // "AXSelectedRows", else "AXSelectedChildren", else "AXSelectedCells": the first that
    // gives a non-empty list decides (first 64 items, full count); (no items, 0) otherwise.
    AXSelection selection(const AXNodeRef& node) final;
    // The top-level windows of a process, its focused window first and listed once. The
    // empty list for a pid below 1 or a process that does not exist; nothing when the
    // process lives but its windows cannot be read.
    std::optional<std::vector<AXNodeRef>> windows(std::int32_t pid);
    // The focused element of the process's application element, if it is an element.
    std::optional<AXNodeRef> focusedElement(std::int32_t pid);
    // The focused element belonging to the dialog's process, else to its host, else the
    // system-wide focused element when it belongs to either of them.
    std::optional<AXNodeRef> focusedElement(std::int32_t pid, std::optional<std::int32_t> hostPID);
    // "AXParent", or nothing on any error or a value that is not an element.
    std::optional<AXNodeRef> parent(const AXNodeRef& node);
    // The text and selected range of a text element; nothing for a mock node, an unreadable
    // value or a value that is not text. Without a readable range: a caret at the end.
    std::optional<AXTextState> readText(const AXNodeRef& node);

    // ---- Writing and acting (false for a mock node or when the platform refuses) ----

    bool press(const AXNodeRef& node);
    bool setValue(const AXNodeRef& node, const std::string& text);
    bool setFocused(const AXNodeRef& node, bool focused);
    bool setSelectedRange(const AXNodeRef& node, AXRange range);

    // ---- Observation ----------------------------------------------------------------

    // Where observer notifications go, synchronously on the main thread; none drops them.
    void setHandler(AXEventHandler handler);
    // Starts observing a process (one observer per process, the three process
    // notifications on its application element); true when it is observed, also when it
    // already was. False when no observer can be made or no notification registers.
    bool observe(std::int32_t pid);
    // Stops observing a process and tears its observer down; nothing when not observed.
    void unobserve(std::int32_t pid);
    // Observes one window, sheet or field of an observed process (at most 32 per process,
    // oldest evicted); the first one also turns on the application's active
    // notifications. Nothing for a mock node or a process that is not observed.
    void observeElement(const AXNodeRef& node, std::int32_t pid);
    void unobserveElement(const AXNodeRef& node, std::int32_t pid);
    // Tears down every observer. Safe from any thread.
    void unobserveAll();
    // The processes observed now, ascending.
    std::vector<std::int32_t> observedProcesses() const;

    // ---- Preferences --------------------------------------------------------------

    // The existing folders among the dialogs' remembered places (panel service, host
    // application and its sandbox container, global domain, Go-to-Folder history), most
    // telling first, normalised, without duplicates. Never fails.
    std::vector<std::string> recentNavDirectories(const std::string& hostBundleID);
    // Whether `domain` is a plain reverse-DNS identifier: dot-separated, non-empty parts of
    // ASCII letters, digits, "-" and "_". A domain becomes part of a file path, and one
    // that another application chose must not be able to climb out of its folder.
    static bool isPlainDomain(std::string_view domain);

    // ==== Platform primitives ==========================================================

    // Accessibility reads. A read the platform cannot make gives an `AXError`.
    virtual AXAttributeValue copyAttributeValue(const AXElementBox& element,
                                                std::string_view attribute) = 0;
    // One request for several attributes, an `AXError` in the place of each unreadable
    // one; nothing when the request as a whole fails.
    virtual std::optional<std::vector<AXAttributeValue>> copyAttributeValues(
        const AXElementBox& element, std::span<const std::string_view> attributes) = 0;
    // Returns an `AXStatus` code; `AXStatus::apiDisabled` where there is no interface.
    virtual std::int32_t setAttributeValue(const AXElementBox& element, std::string_view attribute,
                                           const AXAttributeValue& value) = 0;
    virtual std::int32_t performAction(const AXElementBox& element, std::string_view action) = 0;
    // The application element of a process; nothing where there is no interface.
    virtual std::optional<AXElementBox> applicationElement(std::int32_t pid) = 0;
    // The system-wide element; nothing where there is no interface.
    virtual std::optional<AXElementBox> systemWideElement() = 0;
    // The process an element belongs to; nothing when it cannot be told.
    virtual std::optional<std::int32_t> processOf(const AXElementBox& element) = 0;
    // Whether a process with this identifier exists.
    virtual bool processExists(std::int32_t pid) = 0;

    // Observers. `createObserver` gives nothing when none can be made; the two
    // notification calls return an `AXStatus` code. Once an observer is created the
    // platform reports its notifications through `deliverNotification` on the main thread.
    virtual std::optional<AXObserverID> createObserver(std::int32_t pid) = 0;
    virtual std::int32_t addNotification(AXObserverID observer, const AXElementBox& element,
                                         std::string_view notification) = 0;
    virtual std::int32_t removeNotification(AXObserverID observer, const AXElementBox& element,
                                            std::string_view notification) = 0;
    // Detaches the observer from the main run loop and releases it.
    virtual void destroyObserver(AXObserverID observer) = 0;

    // Synthetic input. Each posts one key-down and one key-up at the session event tap
    // and returns false, posting nothing, when the events cannot be made.
    virtual bool postKeyEvents(std::uint16_t keyCode, std::uint64_t flags) = 0;
    // Posts one key pair (key code 0) carrying `chunk` as its Unicode text.
    virtual bool postUnicodeEvents(std::u16string_view chunk) = 0;

    // The user's input and the screen.
    // The process of the frontmost application; nothing when none is known.
    virtual std::optional<std::int32_t> frontmostProcess() = 0;
    // Seconds since the last key-down / left-mouse-up anywhere in the session; NaN when
    // the platform cannot tell.
    virtual double secondsSinceLastKeyDown() = 0;
    virtual double secondsSinceLastMouseUp() = 0;
    // Whether the Escape key is held right now; false when it cannot be told.
    virtual bool isEscapeKeyDown() = 0;
    // The pointer location in Accessibility space; nothing when it cannot be read.
    virtual std::optional<AXPoint> pointerLocation() = 0;
    // The height of the main display's bounds; nothing when there is no display.
    virtual std::optional<double> mainDisplayHeight() = 0;
    // Installs global and local key-down monitors that call `handler` for every key-down
    // of the user; false when the platform has no monitors.
    virtual bool installKeyDownMonitors(KeyDownHandler handler) = 0;
    virtual void removeKeyDownMonitors() = 0;

    // Accessibility trust of this process: the check, and the check that also shows the
    // platform's prompt when untrusted. Both false where there is no interface.
    virtual bool isProcessTrusted() = 0;
    virtual bool promptForTrust() = 0;

    // Preferences, read only. `domain` is a bundle identifier or `anyApplicationDomain`.
    // Nothing for a missing domain or key.
    static constexpr std::string_view anyApplicationDomain = "kCFPreferencesAnyApplication";
    virtual std::optional<PropertyListValue> preferenceValue(std::string_view domain,
                                                             std::string_view key) = 0;
    // Resolves bookmark data to a URL text without user interaction and without mounting
    // volumes; nothing when it does not resolve or the platform has no bookmarks.
    virtual std::optional<std::string> resolveBookmark(const PropertyListValue::Data& bookmark) = 0;

    // The file system as the bridge reads it; safe from any thread.
    virtual const PanelFileSystem& fileSystem() const = 0;

protected:
    // Called by a derived driver for each notification of one of its observers. Drops
    // notifications of observers that have been torn down.
    void deliverNotification(AXObserverID observer, const AXElementBox& element,
                             std::string_view notification);

private:
    struct ObserverEntry {
        AXObserverID observer = 0;
        AXElementBox app;
        std::vector<AXElementBox> elements;  // oldest first, at most 32
    };

    void teardown(std::vector<ObserverEntry> entries);

    mutable std::mutex registryLock;
    std::map<std::int32_t, ObserverEntry> entries;  // guarded by registryLock
    std::mutex handlerLock;
    AXEventHandler handler;  // guarded by handlerLock
};

}  // namespace wayrune
