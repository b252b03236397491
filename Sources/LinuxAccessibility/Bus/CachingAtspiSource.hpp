#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// Answers the repeated reads of a GTK 3 application's objects from what an earlier read
// learnt, until an event of the object says it changed. Every detection pass and every
// step of a jump walks the whole dialog again, a few hundred round trips that each wait
// for the application's event loop, the same loop that is meanwhile loading the folder
// the jump went to; GTK 3 announces every change of what is kept here, so nearly all of
// those trips tell nothing new.
//
// Kept per object: its name, description, states and children (count and list). Never
// kept: texts, selections, positions, anything of another toolkit (GTK 4 and Qt do not
// announce all their changes), of a transient object (table cells) or the children of a
// list or table. An event of the object drops what it may have changed (the name also of
// the objects above it, which GTK names after their labels); a desktop event (an
// application came or went) and every action, text or selection set through this source
// drop everything of that process. A value read while an event of its process arrived or
// that the application did not answer is not kept, and nothing is kept longer than
// `longestReuse`, in case a change went unannounced. Main thread only, like the source.
class CachingAtspiSource final : public AtspiSource {
public:
    using Clock = std::chrono::steady_clock;

    // `now` tells the time (the steady clock when not given).
    explicit CachingAtspiSource(std::unique_ptr<AtspiSource> inner,
                                std::function<Clock::time_point()> now = {});
    ~CachingAtspiSource() override;
    CachingAtspiSource(const CachingAtspiSource&) = delete;
    CachingAtspiSource& operator=(const CachingAtspiSource&) = delete;

    // The source underneath, for what only it can tell.
    AtspiSource& source() { return *inner; }

    // The longest a value is reused without an event.
    static constexpr std::chrono::milliseconds longestReuse{2000};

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
    struct Entry {
        std::int32_t pid = 0;
        Clock::time_point since;  // when the oldest value kept was read
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<AccessibleStates> states;
        std::optional<bool> container;  // whether its role is one GTK announces children of
        std::optional<std::int32_t> childCount;
        std::vector<AtspiNode> children;  // 0 where not read yet
    };
    // What must not have moved while a value was read for it to be kept.
    struct Mark {
        std::uint64_t changes = 0;
        std::uint64_t unanswered = 0;
    };

    void note(const AtspiEvent& event);
    // Whether the process's objects may be kept (its application is GTK 3); asked of the
    // desktop once per process.
    bool announcesChanges(std::int32_t pid);
    // The process of an object whose reads may be kept; nothing otherwise.
    std::optional<std::int32_t> keptProcess(AtspiNode node);
    // Whether the object's reads may be kept: its states were (it is neither transient
    // nor gone); reads them when they are not kept yet.
    bool keepable(AtspiNode node);
    // Whether the children of a kept object may be kept too.
    bool keepsChildren(AtspiNode node);
    // The object's entry while it is fresh; null when none is. Valid only until the next
    // call into the source underneath: any of them may deliver events, whose handling
    // drops entries.
    Entry* fresh(AtspiNode node);
    Entry& entryFor(AtspiNode node, std::int32_t pid);
    Mark markOf(std::int32_t pid) const;
    bool unmoved(std::int32_t pid, const Mark& mark) const;
    void changed(std::int32_t pid);
    // Drops the process's entries and its toolkit; every process's for pid 0.
    void dropProcess(std::int32_t pid);
    void dropNames(AtspiNode node);

    std::unique_ptr<AtspiSource> inner;
    std::function<Clock::time_point()> now;
    EventHandler handler;
    std::unordered_map<AtspiNode, Entry> entries;
    std::unordered_map<AtspiNode, AtspiNode> parents;  // learnt from kept children lists
    // Whether each process announces its changes; an application that did not say its
    // toolkit yet is asked again a little later.
    struct Toolkit {
        bool announces = false;
        bool settled = false;
        Clock::time_point askedAt;
    };
    std::unordered_map<std::int32_t, Toolkit> toolkits;
    std::unordered_map<std::int32_t, std::uint64_t> changesByProcess;
    std::uint64_t allChanges = 0;
    static constexpr std::size_t maxEntries = 20000;
    static constexpr std::size_t minimumSweep = 1024;
    std::size_t sweepAt = minimumSweep;
};

}  // namespace wayrune
