#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"

namespace wayrune {

// The Accessibility attribute record of one object, as the dialog logic reads it.
struct AtspiAXAttributes {
    std::string role;
    std::string subrole;
    std::string title;
    std::string description;
    std::string identifier;
    std::optional<std::string> value;
    std::string placeholder;
    std::optional<std::string> document;
    std::optional<std::string> url;
    std::optional<AtspiRect> frame;
    bool enabled = true;
    bool focused = false;
    bool operator==(const AtspiAXAttributes&) const = default;
};

// The accessibility bus presented as an Accessibility tree: roles and titles in the
// Accessibility vocabulary, only the objects that are shown, and the toolkits' file
// dialogs tagged with the system dialog's identifiers and their current folder as the
// window's document. Keeps what events taught it (the focused object of each process, the
// windows of applications the desktop does not list). Owned by the source's thread.
class AtspiAXTree {
public:
    struct Options {
        DialogWords words;
        std::function<bool(const std::string&)> isDirectory;
        std::string home;
        // Never read: calls into one's own process from its event-loop thread deadlock.
        std::int32_t selfPID = 0;
        // The screen rectangle (top-left origin) of the process's window with that title,
        // for GTK 4, whose positions are relative to its window; nothing when unknown.
        std::function<std::optional<AtspiRect>(std::int32_t pid, const std::string& title)>
            windowFrame;
        // Seconds since the user's last own key-down or click anywhere in the session, NaN
        // before any. When set, the selection GTK 3's Open dialog makes by itself is not
        // reported (see `selectedChildren`).
        std::function<double()> secondsSinceUserInput;
    };

    AtspiAXTree(AtspiSource& source, Options options);

    AtspiSource& source() { return busSource; }

    // The application object of a process; 0 for none and for this process. An
    // application that left the bus while its process lives on is still given, with no
    // windows.
    AtspiNode application(std::int32_t pid);
    bool isApplication(AtspiNode node);
    // Whether the object is a window: a direct child of an application.
    bool isTopLevel(AtspiNode node);
    std::optional<std::int32_t> processOf(AtspiNode node);
    // The process of an application object, from what is known of it first: an
    // application that just left the bus can no longer be asked.
    std::optional<std::int32_t> processOfApplication(AtspiNode application);

    // The shown windows of an application, the active one first.
    std::vector<AtspiNode> windows(AtspiNode application);
    // The active window of an application; 0 when none is active.
    AtspiNode focusedWindow(AtspiNode application);
    // The object with the keyboard focus in the application; 0 when none.
    AtspiNode focusedElement(AtspiNode application);
    AtspiNode parent(AtspiNode node);
    // The shown children (a list or table gives at most its first 64 shown items).
    std::vector<AtspiNode> children(AtspiNode node);
    // A shown child with its record and, where the bus listed them in the same visit, its
    // own children.
    struct ChildRecord {
        AtspiNode node = 0;
        AtspiAXAttributes attributes;
        // Nothing when not listed (GTK 4, lists and tables, documents, the first time an
        // object is seen): asked for when wanted.
        std::optional<std::vector<AtspiNode>> children;
    };
    // The shown children with their records, each child's states read once; for readers
    // that go on to walk the children. `listed` gives the object's children when they were
    // listed with its own record, so they are not asked for again.
    std::vector<ChildRecord> childrenWithAttributes(
        AtspiNode node, const std::optional<std::vector<AtspiNode>>& listed = std::nullopt);
    // The selected children. In GTK 3's Open dialog the file list's selection counts only
    // once the user has pressed a key or clicked since the dialog's current folder was
    // shown: GTK selects the first row by itself whenever it shows a folder, and that row
    // was never chosen by anyone.
    std::vector<AtspiNode> selectedChildren(AtspiNode node);
    AtspiAXAttributes attributes(AtspiNode node);
    AXRoleName roleOf(AtspiNode node);
    // The text and its selection in UTF-16 units; nothing without a Text interface.
    struct TextState {
        std::string text;
        std::int64_t selectionLocation = 0;
        std::int64_t selectionLength = 0;
    };
    std::optional<TextState> text(AtspiNode node);

    // The recognised file dialog a window is, or nothing.
    const RecognisedDialog* dialogOf(AtspiNode window);

    // Learns from one event: focus, windows the desktop does not list, objects that went.
    void noteEvent(const AtspiEvent& event);

    static constexpr std::size_t maxCollectionItems = 64;

    // How many entries its tables hold, objects and processes together (besides the last
    // few applications that left the bus); for checking that what went is forgotten.
    std::size_t keptObjects() const;

private:
    struct Recognition {
        std::optional<RecognisedDialog> dialog;
        std::chrono::steady_clock::time_point at;
    };

    // What never changes for an object once answered, since each question is a round
    // trip: its role on the bus and whether it is a window (a child of an application).
    struct Known {
        std::string busRole;
        std::optional<bool> topLevel;
    };

    bool isSelf(AtspiNode node);
    Known& known(AtspiNode node);
    std::string busRoleOf(AtspiNode node);
    // The role of an object whose bus role and states (read on demand) are known.
    template <class States>
    AXRoleName roleOf(AtspiNode node, const std::string& busRole, States&& states);
    // GTK 4 reports neither SHOWING nor ACTIVE and places objects within their window.
    bool isGtk4(AtspiNode application);
    bool isGtk4Object(AtspiNode node);
    bool isShown(AtspiNode node, const AccessibleStates& states, bool gtk4);
    bool isActive(AtspiNode window, const AccessibleStates& states, bool gtk4);
    AtspiNode topLevelOf(AtspiNode node);
    std::optional<AtspiRect> screenFrame(AtspiNode node, const AtspiRect& extents);
    std::string titleOf(AtspiNode node, const std::string& busRole, const AXRoleName& role);
    // The record of an object whose states were just read.
    AtspiAXAttributes attributes(AtspiNode node, AccessibleStates states);
    // The shown children of an object that is not an application, with their states;
    // `listed` are its children when already known.
    std::vector<std::pair<AtspiNode, AccessibleStates>> shownChildren(
        AtspiNode node, const std::optional<std::vector<AtspiNode>>& listed = std::nullopt);
    // Visits the children of an object in their order (those `listed` when given).
    void eachChild(AtspiNode node, bool gtk4, const std::optional<std::vector<AtspiNode>>& listed,
                   const std::function<void(AtspiNode)>& visit);
    // Reads ahead what `attributes` asks of every one of these objects (of one process)
    // and, with `listChildren`, the children of those whose children may be listed
    // unasked; gives the latter.
    std::set<AtspiNode> readAheadAttributes(const std::vector<AtspiNode>& objects,
                                            bool listChildren);
    bool listsChildrenAhead(AtspiNode node);
    // Whether the process's objects are still asked for their accessible ids.
    bool asksIdentifiers(std::int32_t pid);
    std::string accessibleIdOf(AtspiNode node);
    void forgetWindow(AtspiNode window);
    // Drops what is known of a process that left the bus and of its objects.
    void forgetProcess(std::int32_t pid);
    // Drops what is known of those of the objects that are gone: those the source no
    // longer knows and those of a process `gone` names.
    void forgetObjects(const std::vector<AtspiNode>& nodes,
                       const std::function<bool(std::optional<std::int32_t>)>& gone);
    // Notes the folder a dialog window shows; a new one restarts the window's clock.
    void noteFolderShown(AtspiNode window, const std::optional<std::string>& folder);
    // Whether a selection in `list` may be GTK 3's own choice in an Open dialog, with no
    // user input since the dialog's folder was shown.
    bool isToolkitSelection(AtspiNode list);

    AtspiSource& busSource;
    Options options;
    std::unordered_map<std::int32_t, AtspiNode> applications;       // by process
    std::unordered_map<std::int32_t, AtspiNode> eventApplications;  // learnt from events
    std::unordered_map<std::int32_t, std::set<AtspiNode>> eventWindows;
    std::unordered_map<std::int32_t, AtspiNode> focusedByProcess;
    // Applications that left the bus, by process: a process may linger after it did, and
    // its windows are gone even though the library still remembers them.
    std::unordered_map<std::int32_t, AtspiNode> departed;
    // Per process, how many objects answered without an accessible id: GTK 3 and Qt give
    // none at all, and each question is a round trip.
    std::unordered_map<std::int32_t, int> emptyIdentifiers;
    std::unordered_map<AtspiNode, Recognition> recognitions;
    // The folder each Qt "Look in" showed when its window's document was last read.
    struct LookInRead {
        std::string path;
        std::chrono::steady_clock::time_point at;
    };
    std::unordered_map<AtspiNode, LookInRead> lookInReads;
    std::unordered_map<AtspiNode, AtspiNode> dialogWindowOf;  // tagged object → its window
    std::unordered_map<AtspiNode, bool> gtk4Applications;
    std::unordered_map<std::int32_t, bool> gtk4Processes;  // forgotten when it leaves the bus
    // GTK 4's active window of each process, known only from its events.
    std::unordered_map<std::int32_t, AtspiNode> activeGtk4Windows;
    std::unordered_map<AtspiNode, AtspiNode> topLevels;  // GTK 4 object → its window
    struct WindowFrame {
        std::optional<AtspiRect> frame;
        std::chrono::steady_clock::time_point at;
    };
    std::unordered_map<AtspiNode, WindowFrame> windowFrames;
    // The folder each dialog window was last seen showing and since when.
    struct FolderShown {
        std::string folder;
        std::chrono::steady_clock::time_point since;
    };
    std::unordered_map<AtspiNode, FolderShown> foldersShown;
    // Forgotten when the object goes, and all at once past `maxKnownNodes`.
    std::unordered_map<AtspiNode, Known> knownNodes;
    static constexpr std::size_t maxKnownNodes = 20000;
    static constexpr std::size_t maxDeparted = 64;
    static constexpr std::size_t minimumSweep = 1024;
    std::size_t sweepKnownAt = minimumSweep;
};

}  // namespace wayrune
