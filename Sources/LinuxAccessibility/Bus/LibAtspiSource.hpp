#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// The accessibility bus through libatspi. Every request is bounded by a 250 ms deadline
// (the library's own default waits 11.5 s for a starting application), and an application
// that lets two requests in a row run out is not asked again for a few seconds, so one
// hung application cannot stall a pass of hundreds of reads, while a busy one that misses
// a single deadline is asked again at once. Objects of this process are never
// asked: its own event loop is the one that would have to answer, and it is blocked in
// the request. Without a session or accessibility bus the source is unavailable and
// every call gives its empty result at once. What an object cannot change (its role, its
// application and toolkit) is asked once and its states are reused for a few milliseconds: a pass
// of hundreds of reads asks each of them several times. Everything of an application that
// left the bus is dropped with it. Main thread only.
class LibAtspiSource final : public AtspiSource {
public:
    // `selfPID` is this process (0: getpid()).
    explicit LibAtspiSource(std::int32_t selfPID = 0);
    ~LibAtspiSource() override;
    LibAtspiSource(const LibAtspiSource&) = delete;
    LibAtspiSource& operator=(const LibAtspiSource&) = delete;

    bool isAvailable() const { return available; }
    // How many objects were asked something so far (about one round trip each; requests
    // answered from what is known are not counted).
    std::uint64_t requestsMade() const;
    // How many objects are known (numbered and held) now.
    std::size_t objectCount() const;

    // The deadline of every request unless a reader asks for another.
    static constexpr int defaultRequestTimeoutMilliseconds = 250;
    // Sets the deadline of the requests that follow (`atspi_set_timeout`), for every user
    // of the bus in this process; main thread.
    static void setRequestTimeout(int milliseconds);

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
    bool asksTogether(AtspiNode) override { return available; }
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

    // How long an application that timed out is left alone.
    static constexpr std::chrono::seconds failFastPeriod{3};
    // How long an object's states, once read, answer for it (unless it sends an event):
    // long enough for the reads of one object in a pass, shorter than any wait of those
    // that watch for a change (GTK 4 does not announce every change).
    static constexpr std::chrono::milliseconds statesReuse{5};

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool available = false;
};

}  // namespace wayrune
