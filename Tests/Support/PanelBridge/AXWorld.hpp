#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PanelBridge/Directory/PropertyListValue.hpp"
#include "PanelBridge/Driver/AXAttributeValue.hpp"
#include "PanelBridge/Driver/AXGeometry.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {

// One line of the world's log: everything the system under test did to the desktop.
struct AXWorldLogEntry {
    enum class Kind {
        key,                 // a synthetic key press: keyCode, flags
        text,                // a synthetic Unicode chunk: text
        write,               // an attribute write: node, attribute, text (the value's text form)
        press,               // an action performed: node, attribute (the action's name)
        observe,             // an observer created for pid
        unobserve,           // an observer destroyed for pid
        addNotification,     // node, attribute (the notification)
        removeNotification,  // node, attribute
        delivered,           // a notification handed to an observer: node, attribute
    };
    Kind kind = Kind::key;
    std::int32_t pid = 0;
    std::uint64_t node = 0;
    std::string attribute;
    std::string text;
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
    double at = 0;  // the loop's time
};

// A scripted, in-memory desktop for the dialog bridge's tests: processes, Accessibility
// trees, the user's keyboard and mouse, and the notifications observers receive, all on
// a `VirtualLoop`. Notifications are queued when something changes and delivered later,
// as posted work, only to observers registered for them at that moment.
//
// Element trees are built with `addNode`; attributes are the raw values the platform
// would report, so every mapping rule of the driver runs for real. Node numbers are the
// `AXElementBox` handles the fake driver hands out.
class AXWorld {
public:
    using NodeID = std::uint64_t;
    // A key that reaches a process (from the user or posted by the system): return true
    // when the behaviour consumed it, false to let the world's default text editing run.
    using KeyBehaviour =
        std::function<bool(AXWorld&, std::int32_t pid, std::uint16_t keyCode, std::uint64_t flags)>;
    using PressBehaviour = std::function<void(AXWorld&, NodeID node)>;
    using Deliver =
        std::function<void(std::uint64_t observer, NodeID node, std::string notification)>;

    explicit AXWorld(VirtualLoop& loop);

    VirtualLoop& loop() { return loop_; }
    double now() const { return loop_.now(); }

    // ---- Processes ----
    struct ProcessOptions {
        bool regular = true;     // false: an accessory application (see `accessory`)
        bool accessible = true;  // false: no observer can be made, every read fails
        bool accessory = false;  // with `regular` false: accessory rather than prohibited
        std::string bundlePath = {};
        std::string executablePath = {};
        bool announce = true;  // tell workspace listeners about the launch
    };
    std::int32_t launch(std::string bundleID, std::string name, ProcessOptions options);
    std::int32_t launch(std::string bundleID, std::string name) {
        return launch(std::move(bundleID), std::move(name), ProcessOptions{});
    }
    // The process ends: its nodes are destroyed and it is no longer frontmost.
    void terminate(std::int32_t pid);
    void activate(std::int32_t pid);  // makes it frontmost
    void deactivateAll();             // no frontmost application
    std::optional<std::int32_t> frontmost() const { return frontmost_; }
    // The key window of a process that belongs to another one: a dialog the panel service
    // draws for `host`. While `host` is frontmost and the window exists, keyboard input
    // goes to the window's process, as the platform forwards it to the remote dialog
    // (nothing: the host's own windows take its input again).
    void setRemoteKeyWindow(std::int32_t host, std::optional<NodeID> window);
    // The process that typed keys and text reach: the frontmost one, or the owner of its
    // remote key window.
    std::optional<std::int32_t> keyboardTarget() const;
    bool isAlive(std::int32_t pid) const;
    NodeID applicationNode(std::int32_t pid) const;
    // Window-list failures: "AXWindows" answers with this error (0: readable).
    void setWindowListError(std::int32_t pid, std::int32_t code);
    // The processes the world knows, alive or not, with their identities.
    struct ProcessInfo {
        std::int32_t pid = 0;
        std::string bundleID;
        std::string name;
        bool regular = true;
        bool accessible = true;
        bool alive = true;
        bool accessory = false;
        std::string bundlePath;
        std::string executablePath;
    };
    // Alive processes in launch order.
    std::vector<ProcessInfo> processes() const;
    std::optional<ProcessInfo> processInfo(std::int32_t pid) const;
    // Renames a process (a panel service's name names the application it serves).
    void rename(std::int32_t pid, std::string name);
    // What workspace listeners hear: launches, activations and terminations.
    enum class ProcessChange { launched, activated, terminated };
    using ProcessListener = std::function<void(ProcessChange, std::int32_t pid)>;
    void addProcessListener(ProcessListener listener);

    // ---- Nodes ----
    // A new node of `pid` below `parent` (0: a top-level window of the process, listed in
    // its "AXWindows"). Attribute values are raw platform values.
    NodeID addNode(std::int32_t pid, NodeID parent,
                   std::map<std::string, AXAttributeValue> attributes);
    // Convenience for the common attributes.
    struct NodeSpec {
        std::string role = {};
        std::string subrole = {};
        std::string title = {};
        std::string description = {};
        std::string identifier = {};
        std::optional<std::string> value = {};
        std::string placeholder = {};
        std::optional<std::string> document = {};
        std::optional<std::string> url = {};
        std::optional<AXRect> frame = {};
        bool enabled = true;
    };
    NodeID add(std::int32_t pid, NodeID parent, const NodeSpec& shape);
    // Adds a node under `parent`'s "AXSheets" (and, with `alsoChild`, its children) and
    // queues "AXSheetCreated".
    NodeID addSheet(std::int32_t pid, NodeID window, const NodeSpec& shape, bool alsoChild = true);
    // Queues "AXWindowCreated" for a top-level window added with `add(pid, 0, ...)`.
    void announceWindow(NodeID window);

    void setAttribute(NodeID node, const std::string& attribute, AXAttributeValue value);
    void removeAttribute(NodeID node, const std::string& attribute);
    // Appends to a list attribute ("AXRows", "AXColumns", "AXSelectedRows", ...).
    void appendToList(NodeID node, const std::string& attribute, NodeID element);
    void setList(NodeID node, const std::string& attribute, std::vector<NodeID> elements);
    std::optional<AXAttributeValue> attribute(NodeID node, const std::string& attribute) const;
    // The node's "AXValue" text, if it is text.
    std::optional<std::string> text(NodeID node) const;
    AXRange selectedRange(NodeID node) const;

    // Called before every attribute read, so a test can change the world in the middle of
    // a pass (a dialog taken apart while it is read); dropped once it returns true.
    mutable std::function<bool(NodeID node, std::string_view attribute)> duringRead;

    // Destroys a node and its subtree: later reads give `invalidUIElement`; queues
    // "AXUIElementDestroyed" for the node.
    void remove(NodeID node);
    bool exists(NodeID node) const;
    // Writes to the node fail with `cannotComplete` and change nothing.
    void refuseWrites(NodeID node, bool refuse = true);
    // Every read of the node fails (the batch request too).
    void failReads(NodeID node, bool fail = true);
    // The node's "AXPress" runs `behaviour`; without one a press succeeds and does nothing.
    void onPress(NodeID node, PressBehaviour behaviour);
    // The node refuses "AXPress" with `actionUnsupported`.
    void refusePress(NodeID node, bool refuse = true);

    void moveNode(NodeID node, AXRect frame);  // queues "AXMoved" and "AXResized"
    // Focus: the focused element and window of a process ("AXFocusedUIElement",
    // "AXFocused", "AXFocusedWindow"), queuing the focus notifications.
    void focus(NodeID node);
    void focusWindow(NodeID window);
    std::optional<NodeID> focusedElement(std::int32_t pid) const;
    // What the system-wide element reports as focused (default: the focused element of
    // the keyboard target).
    std::optional<NodeID> systemFocusedElement() const;
    std::int32_t processOf(NodeID node) const;

    // ---- The user ----
    // A key press of the user, handled by the keyboard target (key monitors see it).
    void userPressKey(std::uint16_t keyCode, std::uint64_t flags = 0);
    // The user types into the focused field of the keyboard target: each character
    // replaces the selection; the last key-down time moves.
    void userType(std::string_view text);
    // A left click at a point (Accessibility space): the pointer moves there, the last
    // mouse-up time moves, and an enabled button whose frame contains the point is pressed.
    void userClick(AXPoint point);
    void holdEscape(bool held) { escapeHeld_ = held; }

    // Key behaviour of a process (0: every process), tried before the default editing.
    // Go-to-Folder sheets are scripted through this and `onPress`.
    void setKeyBehaviour(std::int32_t pid, KeyBehaviour behaviour);

    // ---- What the platform's input side sees ----
    // A key press posted by the system under test (logged with the frontmost process,
    // then handled like a user key by the keyboard target); text likewise.
    void postSyntheticKey(std::uint16_t keyCode, std::uint64_t flags);
    void postSyntheticText(std::u16string_view chunk);
    double secondsSinceLastKeyDown() const;
    double secondsSinceLastMouseUp() const;
    bool escapeHeld() const { return escapeHeld_; }
    std::optional<AXPoint> pointer() const { return pointer_; }
    double mainDisplayHeight = 1080;
    std::function<void(std::uint16_t, std::uint64_t)> keyMonitor;  // set by the driver
    bool keyMonitorsAvailable = true;
    bool trusted = true;
    int trustPrompts = 0;

    // ---- Preferences ----
    void setPreference(const std::string& domain, const std::string& key, PropertyListValue value);
    std::optional<PropertyListValue> preference(std::string_view domain,
                                                std::string_view key) const;
    // Bookmark data (as bytes of text) that resolves to the given URL text.
    void setBookmark(const PropertyListValue::Data& bookmark, std::string url);
    std::optional<std::string> resolveBookmark(const PropertyListValue::Data& bookmark) const;

    // ---- Observers (used by the fake driver) ----
    std::optional<std::uint64_t> createObserver(std::int32_t pid);
    std::int32_t addNotification(std::uint64_t observer, NodeID node, std::string_view name);
    std::int32_t removeNotification(std::uint64_t observer, NodeID node, std::string_view name);
    void destroyObserver(std::uint64_t observer);
    void setDeliver(Deliver deliver) { deliver_ = std::move(deliver); }
    // Whether `name` is registered on `node` by some observer right now.
    bool isRegistered(NodeID node, std::string_view name) const;
    std::size_t observerCount() const { return observers_.size(); }
    // Queues `name` from `node` for every observer registered for it on the node or on
    // its application element.
    void notify(NodeID node, std::string_view name);

    // Raw access for the fake driver.
    AXAttributeValue read(NodeID node, std::string_view attribute) const;
    std::optional<std::vector<AXAttributeValue>> readMany(
        NodeID node, std::span<const std::string_view> names) const;
    std::int32_t write(NodeID node, std::string_view attribute, const AXAttributeValue& value);
    std::int32_t perform(NodeID node, std::string_view action);

    // ---- Log ----
    const std::vector<AXWorldLogEntry>& log() const { return log_; }
    std::vector<AXWorldLogEntry> log(AXWorldLogEntry::Kind kind) const;
    void record(AXWorldLogEntry entry);

private:
    struct Node {
        std::int32_t pid = 0;
        NodeID parent = 0;
        std::map<std::string, AXAttributeValue, std::less<>> attributes;
        bool alive = true;
        bool refuseWrites = false;
        bool failReads = false;
        bool refusePress = false;
        PressBehaviour press;
    };
    struct Process {
        ProcessInfo info;
        NodeID app = 0;
        std::int32_t windowListError = 0;
        std::optional<NodeID> focused;
        std::optional<NodeID> remoteKeyWindow;
    };
    struct Observer {
        std::int32_t pid = 0;
        std::set<std::pair<NodeID, std::string>, std::less<>> registrations;
    };

    Node* node(NodeID id);
    const Node* node(NodeID id) const;
    Process* process(std::int32_t pid);
    const Process* process(std::int32_t pid) const;
    void handleKey(std::int32_t pid, std::uint16_t keyCode, std::uint64_t flags);
    void replaceSelection(NodeID field, std::u16string_view units);
    void setTextAndSelection(NodeID field, const std::u16string& text, AXRange selection);
    void destroy(NodeID id);

    VirtualLoop& loop_;
    std::map<NodeID, Node> nodes_;
    std::map<std::int32_t, Process> processes_;
    std::map<std::uint64_t, Observer> observers_;
    std::map<std::int32_t, KeyBehaviour> keyBehaviours_;
    std::vector<ProcessListener> processListeners_;
    void announce(ProcessChange change, std::int32_t pid);
    std::map<std::pair<std::string, std::string>, PropertyListValue> preferences_;
    std::map<PropertyListValue::Data, std::string> bookmarks_;
    std::optional<std::int32_t> frontmost_;
    std::optional<double> lastKeyDown_;
    std::optional<double> lastMouseUp_;
    std::optional<AXPoint> pointer_;
    bool escapeHeld_ = false;
    Deliver deliver_;
    std::vector<AXWorldLogEntry> log_;
    NodeID nextNode_ = 1;
    std::int32_t nextPID_ = 101;
    std::uint64_t nextObserver_ = 1;
};

}  // namespace wayrune
