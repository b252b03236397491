#pragma once

#include <memory>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// The accessibility bus for every other process and an in-process source for this one.
// A request through the bus to one's own process deadlocks: the event loop that has to
// answer it is the one waiting for the answer. So this process's objects are read where
// they live, through a source that walks them directly (the application's toolkit
// supplies it), and presented exactly as the bus presents other processes' objects, so
// the vocabulary and the dialog recognisers treat both alike.
//
// The in-process objects are numbered in a range of their own, so the numbers of the two
// sources never meet; the bus's view of this process is left out. Every call is made on
// the thread that owns both sources (the application's main thread).
class SelfRoutingAtspiSource final : public AtspiSource {
public:
    // `bus` may be null (no accessibility bus: only this process is seen); `self` answers
    // for the process `selfPID` and must not be null.
    SelfRoutingAtspiSource(std::unique_ptr<AtspiSource> bus, std::unique_ptr<AtspiSource> self,
                           std::int32_t selfPID);
    ~SelfRoutingAtspiSource() override;

    // The bit that marks a number as one of the in-process source's.
    static constexpr AtspiNode selfBit = AtspiNode{1} << 61;
    static bool isSelfNode(AtspiNode node) { return (node & selfBit) != 0; }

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
    std::vector<AtspiNode> children(AtspiNode node) override;
    bool asksTogether(AtspiNode node) override;
    using AtspiSource::readAhead;
    void readAhead(const std::vector<std::pair<AtspiNode, ReadAhead>>& objects) override;
    std::optional<AtspiRect> extents(AtspiNode node) override;
    std::optional<AtspiText> text(AtspiNode node) override;
    bool isEditableText(AtspiNode node) override;
    std::vector<AtspiNode> labelledBy(AtspiNode node) override;
    std::map<std::string, std::string> attributes(AtspiNode node) override;
    std::map<std::string, std::string> documentAttributes(AtspiNode node) override;
    std::vector<AtspiNode> selectedChildren(AtspiNode node) override;
    std::vector<std::string> actions(AtspiNode node) override;
    AtspiNode findDescendant(AtspiNode root, AccessibleStates required,
                             const std::vector<std::string>& roles,
                             std::int32_t limit = 400) override;
    bool isResponding(AtspiNode node) override;
    std::uint64_t unansweredReads() const override;
    bool doAction(AtspiNode node, std::string_view actionName) override;
    bool setTextContents(AtspiNode node, const std::string& text) override;
    bool setSelection(AtspiNode node, std::int64_t start, std::int64_t end) override;
    bool grabFocus(AtspiNode node) override;
    void setEventHandler(EventHandler handler) override;
    bool listen() override;
    void dispatchPending() override;
    void forget(AtspiNode node) override;

private:
    // The source that answers for `node`, with the number that source knows it by; the
    // bus (possibly null) for numbers outside the in-process range.
    std::pair<AtspiSource*, AtspiNode> route(AtspiNode node) const;
    static AtspiNode fromSelf(AtspiNode node) { return node ? node | selfBit : 0; }
    static std::vector<AtspiNode> fromSelf(std::vector<AtspiNode> nodes);

    std::unique_ptr<AtspiSource> bus;
    std::unique_ptr<AtspiSource> self;
    std::int32_t selfPID = 0;
};

}  // namespace wayrune
