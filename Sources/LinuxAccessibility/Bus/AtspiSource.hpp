#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LinuxAccessibility/Bus/AccessibleStates.hpp"

namespace wayrune {

// One accessible object of the accessibility bus, numbered by the source. Equal numbers
// are the same object (the source numbers each bus name and object path once); zero is
// never an object.
using AtspiNode = std::uint64_t;

// An on-screen rectangle in screen coordinates, top-left origin.
struct AtspiRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const AtspiRect&) const = default;
};

// The text of a Text object. Offsets count characters (Unicode scalars), as the bus
// does, not UTF-16 units.
struct AtspiText {
    std::string text;
    std::int64_t caret = 0;
    std::int64_t selectionStart = 0;  // equal to selectionEnd when nothing is selected
    std::int64_t selectionEnd = 0;
    bool operator==(const AtspiText&) const = default;
};

// One event of the bus: its full type ("window:activate", "object:state-changed:focused",
// "object:children-changed:add"), the object that sent it, its two details and, for
// children-changed, the child.
struct AtspiEvent {
    std::string type;
    AtspiNode source = 0;
    std::int32_t pid = 0;
    std::int64_t detail1 = 0;
    std::int64_t detail2 = 0;
    AtspiNode child = 0;
    bool operator==(const AtspiEvent&) const = default;
};

// Everything the driver reads from and does to other applications' accessible objects.
// The production source talks to the accessibility bus (`LibAtspiSource`); tests feed
// recorded trees. Every call is made on the thread that owns the source. A call that
// cannot be answered (no bus, an object that went away, an application that timed out)
// gives the empty result stated here, never an exception.
class AtspiSource {
public:
    virtual ~AtspiSource() = default;

    // The applications registered on the bus (the desktop's children); empty without a bus.
    virtual std::vector<AtspiNode> applications() = 0;
    // The process of the object's application; nothing when it cannot be told.
    virtual std::optional<std::int32_t> processOf(AtspiNode node) = 0;
    // The application object the object belongs to; 0 when unknown.
    virtual AtspiNode applicationOf(AtspiNode node) = 0;
    // The toolkit name of an application ("GTK", "Qt", "Gecko", "Chromium"); "" if unknown.
    virtual std::string toolkitName(AtspiNode application) = 0;
    // Its version ("4.8.3"); "" if unknown.
    virtual std::string toolkitVersion(AtspiNode) { return {}; }

    // The role's name as the bus spells it ("push button", "file chooser"); "" if unknown.
    virtual std::string role(AtspiNode node) = 0;
    virtual std::string name(AtspiNode node) = 0;
    virtual std::string description(AtspiNode node) = 0;
    // The toolkit's own identifier of the object; "" when it has none.
    virtual std::string accessibleId(AtspiNode node) = 0;
    // An object that cannot be read reports `defunct`.
    virtual AccessibleStates states(AtspiNode node) = 0;
    // 0 for an application or an object without parent.
    virtual AtspiNode parent(AtspiNode node) = 0;
    // The count the application claims, which may be anything up to 2^31 - 1 whatever it
    // holds: readers read at most `maxChildren` of them (`childrenToRead`).
    virtual std::int32_t childCount(AtspiNode node) = 0;
    // 0 when there is no such child.
    virtual AtspiNode childAt(AtspiNode node, std::int32_t index) = 0;
    // The first children in their order, at most `maxChildren`, as `childCount` and
    // `childAt` give them (0 for a child that cannot be told; of a count beyond
    // `maxChildren`, only those there are up to the first missing one). The bus lists them
    // in one request; the default asks for each.
    virtual std::vector<AtspiNode> children(AtspiNode node);

    // The most children read of one object. The containers of a file dialog hold a few
    // dozen objects and lists are sampled by their first rows; any application can claim
    // a count of 2^31 - 1, or hold 100,000 objects in one panel, and every child read is
    // a dozen requests in a pass.
    static constexpr std::int32_t maxChildren = 256;
    // How many of a count to read.
    static std::int32_t childrenToRead(std::int32_t count) {
        return count < 0 ? 0 : count < maxChildren ? count : maxChildren;
    }
    // Whether the object's children and the questions about them are best asked together
    // (`children`, then `readAhead`) rather than one child after another.
    virtual bool asksTogether(AtspiNode) { return false; }

    // The questions `readAhead` asks an object.
    struct ReadAhead {
        bool states = false;
        bool role = false;  // when it is not known yet
        bool nameAndDescription = false;
        bool accessibleId = false;
        bool extents = false;
        bool children = false;
    };
    // Asks the objects these questions all at once, so that the reads that follow, object
    // by object, take their answers without a round trip each. An answer read ahead stands
    // only for the moment it was given, as a read made then would: it answers the reads of
    // the next few milliseconds and never one made after an event of its object. Sources
    // without a faster way ask nothing here and answer each read as it comes.
    virtual void readAhead(const std::vector<std::pair<AtspiNode, ReadAhead>>&) {}
    void readAhead(const std::vector<AtspiNode>& nodes, const ReadAhead& questions);
    // Screen extents; nothing when the object has none.
    virtual std::optional<AtspiRect> extents(AtspiNode node) = 0;
    // The text with caret and selection; nothing when the object has no Text interface.
    virtual std::optional<AtspiText> text(AtspiNode node) = 0;
    virtual bool isEditableText(AtspiNode node) = 0;
    // The targets of the object's labelled-by relation.
    virtual std::vector<AtspiNode> labelledBy(AtspiNode node) = 0;
    // Object attributes, and for a document its document attributes ("DocURL", "URI").
    virtual std::map<std::string, std::string> attributes(AtspiNode node) = 0;
    virtual std::map<std::string, std::string> documentAttributes(AtspiNode node) = 0;
    // The selected children of a Selection object; empty when none or no interface.
    virtual std::vector<AtspiNode> selectedChildren(AtspiNode node) = 0;
    // The names of its actions ("click", "activate", "Press").
    virtual std::vector<std::string> actions(AtspiNode node) = 0;

    // The first descendant (depth first, the object itself excluded) that has all of
    // `required` and one of `roles` (any role when empty); 0 when none. Sources without a
    // faster query walk at most `limit` objects, skipping what is not shown.
    virtual AtspiNode findDescendant(AtspiNode root, AccessibleStates required,
                                     const std::vector<std::string>& roles,
                                     std::int32_t limit = 400);

    // Whether the object's application answers requests: false while it is left alone
    // after one ran out of time (its empty answers then say nothing about its objects).
    virtual bool isResponding(AtspiNode) { return true; }
    // How many reads so far got no answer from the application (an error, a deadline that
    // ran out, an application left alone), so a reader can tell an empty answer from an
    // unanswered one; 0 from a source that cannot tell.
    virtual std::uint64_t unansweredReads() const { return 0; }

    // Acting; false when the object refuses or cannot be reached.
    virtual bool doAction(AtspiNode node, std::string_view actionName) = 0;
    virtual bool setTextContents(AtspiNode node, const std::string& text) = 0;
    // Character offsets; an empty range places the caret.
    virtual bool setSelection(AtspiNode node, std::int64_t start, std::int64_t end) = 0;
    virtual bool grabFocus(AtspiNode node) = 0;

    // Events. The handler is called on the owning thread while `dispatchPending` runs (the
    // production source also when the application's event loop runs the default GLib
    // context). `listen` subscribes once; false when there is no bus.
    using EventHandler = std::function<void(const AtspiEvent&)>;
    virtual void setEventHandler(EventHandler handler) = 0;
    virtual bool listen() = 0;
    // Delivers the events that have arrived; never blocks.
    virtual void dispatchPending() = 0;
    // Forgets the numbers of objects that are gone, so the tables do not grow forever.
    virtual void forget(AtspiNode node) = 0;
};

}  // namespace wayrune
