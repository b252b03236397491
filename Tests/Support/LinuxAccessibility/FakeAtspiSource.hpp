#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// An accessibility bus that replays recorded trees (the form `AtspiTreeDump` writes): a
// test loads the applications real dialogs left behind, changes them as the toolkit would
// (a path button checked, a text typed, a window hidden) and sends their events. An object
// recorded with a "childCount" claims that many children, whatever it holds.
class FakeAtspiSource final : public AtspiSource {
public:
    // Adds a recorded application (its "pid" and windows); returns its object.
    AtspiNode addApplication(const nlohmann::json& application);
    static nlohmann::json readTree(const std::string& path);

    // The first object, depth first, with this role and (when given) name; 0 when none.
    AtspiNode find(std::string_view role, std::optional<std::string_view> name = std::nullopt,
                   AtspiNode within = 0) const;
    void setStates(AtspiNode node, AccessibleStates states);
    void addState(AtspiNode node, AccessibleState state);
    void removeState(AtspiNode node, AccessibleState state);
    void setName(AtspiNode node, std::string name);
    void setDescription(AtspiNode node, std::string description);
    void setExtents(AtspiNode node, std::optional<AtspiRect> extents);
    void setTextValue(AtspiNode node, std::string text);
    void removeApplication(AtspiNode application);
    // Takes an object out of its parent's children.
    void detach(AtspiNode node);
    // An application that hangs: its objects answer nothing (as after a timeout) and it is
    // not responding, until it is let go again.
    void setHung(AtspiNode application, bool hung);
    // Sends an event to the handler, as the bus would while dispatching.
    void emit(AtspiEvent event);
    // Sends the event from within a later `states` call (the next one, or the one after
    // `skipping` more), before it answers: libatspi delivers what arrived while it waits.
    void emitWithinNextStates(AtspiEvent event, int skipping = 0) {
        withinStates = std::move(event);
        statesToSkip = skipping;
    }
    // How many reads were made (every call but the event plumbing).
    std::int64_t reads() const { return readCount; }
    // Reads of objects that are gone or hung.
    std::uint64_t unansweredReads() const override { return unansweredCount; }
    // The questions read ahead, in order (nothing is answered ahead here: every read is
    // made as it comes, so a reader's results never depend on them).
    std::vector<std::pair<AtspiNode, ReadAhead>> readAheads;

    std::vector<AtspiNode> applications() override;
    std::optional<std::int32_t> processOf(AtspiNode node) override;
    AtspiNode applicationOf(AtspiNode node) override;
    std::string toolkitName(AtspiNode application) override;
    std::string toolkitVersion(AtspiNode application) override;
    std::string role(AtspiNode node) override;
    std::string name(AtspiNode node) override;
    std::string description(AtspiNode node) override;
    std::string accessibleId(AtspiNode node) override;
    AccessibleStates states(AtspiNode node) override;
    AtspiNode parent(AtspiNode node) override;
    std::int32_t childCount(AtspiNode node) override;
    AtspiNode childAt(AtspiNode node, std::int32_t index) override;
    // Whether it asks to be asked about children together, as the bus does.
    bool asksTogether(AtspiNode) override { return together; }
    bool together = false;
    using AtspiSource::readAhead;
    void readAhead(const std::vector<std::pair<AtspiNode, ReadAhead>>& objects) override {
        readAheads.insert(readAheads.end(), objects.begin(), objects.end());
    }
    std::optional<AtspiRect> extents(AtspiNode node) override;
    std::optional<AtspiText> text(AtspiNode node) override;
    bool isEditableText(AtspiNode node) override;
    std::vector<AtspiNode> labelledBy(AtspiNode node) override;
    std::map<std::string, std::string> attributes(AtspiNode node) override;
    std::map<std::string, std::string> documentAttributes(AtspiNode node) override;
    std::vector<AtspiNode> selectedChildren(AtspiNode node) override;
    std::vector<std::string> actions(AtspiNode node) override;
    bool doAction(AtspiNode node, std::string_view actionName) override;
    bool setTextContents(AtspiNode node, const std::string& text) override;
    bool setSelection(AtspiNode node, std::int64_t start, std::int64_t end) override;
    bool grabFocus(AtspiNode node) override;
    bool isResponding(AtspiNode node) override;
    void setEventHandler(EventHandler newHandler) override { handler = std::move(newHandler); }
    bool listen() override { return true; }
    void dispatchPending() override {}
    void forget(AtspiNode) override {}

    // What the acting calls did, in order ("click #12", "set #7 report.txt").
    std::vector<std::string> performed;
    // The toolkit's answer to an action done (GTK emptying the field it took a folder from).
    std::function<void(AtspiNode, std::string_view)> onAction;
    // The toolkit's answer to text written into a field (a key of the user's after it).
    std::function<void(AtspiNode, const std::string&)> onSet;

private:
    struct Node {
        std::string role;
        std::string name;
        std::string description;
        AccessibleStates states;
        std::optional<AtspiRect> extents;
        std::optional<AtspiText> text;
        bool editable = false;
        std::vector<std::string> actions;
        std::vector<std::int64_t> labelledByRefs;
        std::vector<std::int64_t> selectedRefs;
        std::map<std::string, std::string> document;
        std::map<std::string, std::string> attributes;  // recorded as "attributes"
        std::vector<AtspiNode> children;
        std::optional<std::int32_t> claimedChildCount;
        AtspiNode parent = 0;
        AtspiNode application = 0;
        std::int32_t pid = 0;
        std::string toolkit;
        std::string toolkitVersion;
        std::int64_t ref = 0;
    };

    AtspiNode load(const nlohmann::json& object, AtspiNode parent, AtspiNode application,
                   std::int32_t pid, std::map<std::int64_t, AtspiNode>& refs);
    const Node* at(AtspiNode node) const;
    Node* at(AtspiNode node);
    AtspiNode resolve(AtspiNode within, std::int64_t ref) const;

    std::unordered_map<AtspiNode, Node> nodes;
    std::unordered_map<AtspiNode, std::map<std::int64_t, AtspiNode>> refsByApplication;
    std::vector<AtspiNode> apps;
    std::set<AtspiNode> hungApps;
    AtspiNode next = 1;
    EventHandler handler;
    std::optional<AtspiEvent> withinStates;
    int statesToSkip = 0;
    mutable std::int64_t readCount = 0;
    mutable std::uint64_t unansweredCount = 0;
};

}  // namespace wayrune
