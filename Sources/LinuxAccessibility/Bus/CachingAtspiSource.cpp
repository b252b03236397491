#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

// How soon an application that did not say its toolkit yet is asked again.
constexpr std::chrono::seconds toolkitRetry{1};
// How many objects above one whose name changed may be named after it (a button after
// the label in the box inside it).
constexpr int namedAfterDepth = 4;

// The objects whose children GTK 3 announces as it adds and removes them: its containers
// and the controls that hold a label or an icon, or nothing. Lists, tables, menus and combo
// boxes make their children up on demand and are left out.
constexpr std::array<std::string_view, 24> announcedContainers{
    "file chooser", "filler",      "panel",         "split pane",   "scroll pane",  "viewport",
    "dialog",       "frame",       "window",        "layered pane", "tool bar",     "alert",
    "option pane",  "push button", "toggle button", "check box",    "radio button", "label",
    "icon",         "image",       "animation",     "scroll bar",   "separator",    "text",
};

bool isAnnouncedContainer(std::string_view role) {
    return std::find(announcedContainers.begin(), announcedContainers.end(), role) !=
           announcedContainers.end();
}

}  // namespace

CachingAtspiSource::CachingAtspiSource(std::unique_ptr<AtspiSource> source,
                                       std::function<Clock::time_point()> clock)
    : inner(std::move(source)), now(clock ? std::move(clock) : [] { return Clock::now(); }) {
    inner->setEventHandler([this](const AtspiEvent& event) {
        note(event);
        // A copy: the handler may replace itself.
        if (const auto deliver = handler)
            deliver(event);
    });
}

CachingAtspiSource::~CachingAtspiSource() {
    inner->setEventHandler(nullptr);
}

// ---- What is kept ------------------------------------------------------------------------

bool CachingAtspiSource::announcesChanges(std::int32_t pid) {
    const auto time = now();
    if (const auto found = toolkits.find(pid); found != toolkits.end()) {
        if (found->second.settled || time - found->second.askedAt < toolkitRetry)
            return found->second.announces;
    }
    Toolkit toolkit;
    toolkit.askedAt = time;
    for (const auto app : inner->applications()) {
        if (inner->processOf(app) != pid)
            continue;
        const auto name = inner->toolkitName(app);
        const auto version = inner->toolkitVersion(app);
        toolkit.settled = !name.empty() && !version.empty();
        // GTK 3 calls itself "gtk", GTK 4 "GTK"; only the version tells them apart.
        toolkit.announces = unicode::lowercased(name) == "gtk" && version.starts_with("3.");
        break;
    }
    toolkits[pid] = toolkit;
    return toolkit.announces;
}

std::optional<std::int32_t> CachingAtspiSource::keptProcess(AtspiNode node) {
    if (node == 0)
        return std::nullopt;
    const auto pid = inner->processOf(node);
    if (!pid || *pid <= 0 || !announcesChanges(*pid))
        return std::nullopt;
    return pid;
}

bool CachingAtspiSource::keepsChildren(AtspiNode node, Entry& entry) {
    if (!entry.states || entry.states->has(AccessibleState::managesDescendants))
        return false;
    if (!entry.container)
        entry.container = isAnnouncedContainer(inner->role(node));
    return *entry.container;
}

CachingAtspiSource::Entry* CachingAtspiSource::fresh(AtspiNode node) {
    const auto found = entries.find(node);
    if (found == entries.end())
        return nullptr;
    if (now() - found->second.since >= longestReuse) {
        entries.erase(found);
        return nullptr;
    }
    return &found->second;
}

CachingAtspiSource::Entry& CachingAtspiSource::entryFor(AtspiNode node, std::int32_t pid) {
    if (auto* entry = fresh(node))
        return *entry;
    if (entries.size() >= maxEntries) {
        entries.clear();
        parents.clear();
    }
    auto& entry = entries[node];
    entry = Entry{};
    entry.pid = pid;
    entry.since = now();
    return entry;
}

CachingAtspiSource::Mark CachingAtspiSource::markOf(std::int32_t pid) const {
    const auto found = changesByProcess.find(pid);
    const auto changes = found == changesByProcess.end() ? 0 : found->second;
    return {allChanges + changes, inner->unansweredReads()};
}

bool CachingAtspiSource::unmoved(std::int32_t pid, const Mark& mark) const {
    const auto now = markOf(pid);
    return now.changes == mark.changes && now.unanswered == mark.unanswered;
}

void CachingAtspiSource::changed(std::int32_t pid) {
    ++changesByProcess[pid];
}

void CachingAtspiSource::dropProcess(std::int32_t pid) {
    if (pid <= 0) {
        entries.clear();
        parents.clear();
        toolkits.clear();
        ++allChanges;
        return;
    }
    std::erase_if(entries, [pid](const auto& entry) { return entry.second.pid == pid; });
    changed(pid);
}

void CachingAtspiSource::dropNames(AtspiNode node) {
    for (int level = 0; node != 0 && level <= namedAfterDepth; ++level) {
        if (const auto found = entries.find(node); found != entries.end())
            found->second.name.reset();
        const auto up = parents.find(node);
        node = up == parents.end() ? 0 : up->second;
    }
}

void CachingAtspiSource::note(const AtspiEvent& event) {
    const auto& type = event.type;
    const auto source = event.source;
    if (type.starts_with("object:children-changed") && inner->role(source) == "desktop frame") {
        // An application came or went; a process number may be taken again.
        dropProcess(0);
        return;
    }
    if (event.pid <= 0) {
        dropProcess(0);  // whose it is cannot be told
        return;
    }
    // What leaves everything kept as it was.
    if (type == "object:text-caret-moved" || type == "object:text-selection-changed" ||
        type == "object:bounds-changed" || type == "object:selection-changed") {
        return;
    }
    changed(event.pid);
    const auto found = entries.find(source);
    Entry* entry = found == entries.end() ? nullptr : &found->second;
    const bool gone =
        type == "window:destroy" || (type == "object:state-changed:defunct" && event.detail1 == 1);
    if (gone) {
        entries.erase(source);
        return;
    }
    if (type.starts_with("object:state-changed:showing") ||
        type.starts_with("object:state-changed:visible")) {
        // GTK announces the object it shows or hides, not the objects inside it, whose
        // own states change with it.
        dropProcess(event.pid);
    } else if (type.starts_with("object:state-changed") || type.starts_with("window:")) {
        if (entry)
            entry->states.reset();
    } else if (type.starts_with("object:children-changed")) {
        if (entry) {
            entry->childCount.reset();
            entry->children.clear();
        }
        // A button is named after the label it holds.
        dropNames(source);
        if (event.child) {
            entries.erase(event.child);
            parents.erase(event.child);
        }
    } else if (type == "object:property-change:accessible-name" ||
               type.starts_with("object:text-changed")) {
        dropNames(source);
    } else if (type == "object:property-change:accessible-description") {
        if (entry)
            entry->description.reset();
    } else {
        entries.erase(source);
    }
}

// ---- Reads that may be kept ------------------------------------------------------------------

AccessibleStates CachingAtspiSource::states(AtspiNode node) {
    const auto pid = keptProcess(node);
    if (!pid)
        return inner->states(node);
    if (const auto* entry = fresh(node); entry && entry->states)
        return *entry->states;
    const auto mark = markOf(*pid);
    const auto states = inner->states(node);
    if (unmoved(*pid, mark) && !states.has(AccessibleState::defunct) &&
        !states.has(AccessibleState::transient)) {
        entryFor(node, *pid).states = states;
    }
    return states;
}

bool CachingAtspiSource::keepable(AtspiNode node) {
    // Read before the value itself, so nothing its answer brings along comes between the
    // value and keeping it.
    states(node);
    const auto* entry = fresh(node);
    return entry && entry->states;
}

std::string CachingAtspiSource::name(AtspiNode node) {
    const auto pid = keptProcess(node);
    if (!pid)
        return inner->name(node);
    if (const auto* entry = fresh(node); entry && entry->name)
        return *entry->name;
    const bool keeps = keepable(node);
    const auto mark = markOf(*pid);
    auto value = inner->name(node);
    if (keeps && unmoved(*pid, mark))
        entryFor(node, *pid).name = value;
    return value;
}

std::string CachingAtspiSource::description(AtspiNode node) {
    const auto pid = keptProcess(node);
    if (!pid)
        return inner->description(node);
    if (const auto* entry = fresh(node); entry && entry->description)
        return *entry->description;
    const bool keeps = keepable(node);
    const auto mark = markOf(*pid);
    auto value = inner->description(node);
    if (keeps && unmoved(*pid, mark))
        entryFor(node, *pid).description = value;
    return value;
}

std::int32_t CachingAtspiSource::childCount(AtspiNode node) {
    const auto pid = keptProcess(node);
    if (!pid)
        return inner->childCount(node);
    if (!keepable(node))
        return inner->childCount(node);
    auto* entry = fresh(node);
    if (!entry || !keepsChildren(node, *entry))
        return inner->childCount(node);
    if (entry->childCount)
        return *entry->childCount;
    const auto mark = markOf(*pid);
    const auto count = inner->childCount(node);
    if (unmoved(*pid, mark)) {
        auto& kept = entryFor(node, *pid);
        if (kept.states) {
            kept.childCount = count;
            kept.children.assign(static_cast<std::size_t>(childrenToRead(count)), 0);
        }
    }
    return count;
}

AtspiNode CachingAtspiSource::childAt(AtspiNode node, std::int32_t index) {
    const auto pid = keptProcess(node);
    if (!pid || index < 0)
        return inner->childAt(node, index);
    const auto slot = static_cast<std::size_t>(index);
    // Kept only within a kept count: a list of children read whole, changed whole.
    if (const auto* entry = fresh(node);
        entry && entry->childCount && slot < entry->children.size() && entry->children[slot]) {
        return entry->children[slot];
    }
    const auto mark = markOf(*pid);
    const auto child = inner->childAt(node, index);
    if (!child)
        return 0;
    // Who holds whom, for the names made of the labels inside.
    if (parents.size() >= maxEntries)
        parents.clear();
    parents[child] = node;
    if (unmoved(*pid, mark)) {
        if (auto* kept = fresh(node); kept && kept->childCount && slot < kept->children.size())
            kept->children[slot] = child;
    }
    return child;
}

// ---- Reads passed on -------------------------------------------------------------------------

std::vector<AtspiNode> CachingAtspiSource::applications() {
    return inner->applications();
}
std::optional<std::int32_t> CachingAtspiSource::processOf(AtspiNode node) {
    return inner->processOf(node);
}
AtspiNode CachingAtspiSource::applicationOf(AtspiNode node) {
    return inner->applicationOf(node);
}
std::string CachingAtspiSource::toolkitName(AtspiNode application) {
    return inner->toolkitName(application);
}
std::string CachingAtspiSource::toolkitVersion(AtspiNode application) {
    return inner->toolkitVersion(application);
}
std::string CachingAtspiSource::role(AtspiNode node) {
    return inner->role(node);
}
std::string CachingAtspiSource::accessibleId(AtspiNode node) {
    return inner->accessibleId(node);
}
AtspiNode CachingAtspiSource::parent(AtspiNode node) {
    return inner->parent(node);
}
std::vector<AtspiNode> CachingAtspiSource::children(AtspiNode node) {
    // What is kept is kept by count and index; everything else is listed in one go.
    if (keptProcess(node))
        return AtspiSource::children(node);
    return inner->children(node);
}

bool CachingAtspiSource::asksTogether(AtspiNode node) {
    // What is kept is read one by one, mostly from here.
    return !keptProcess(node) && inner->asksTogether(node);
}

void CachingAtspiSource::readAhead(const std::vector<std::pair<AtspiNode, ReadAhead>>& objects) {
    // The objects whose reads are kept are answered from here; reading them ahead would
    // ask what is known.
    std::vector<std::pair<AtspiNode, ReadAhead>> asked;
    for (const auto& entry : objects) {
        if (!keptProcess(entry.first))
            asked.push_back(entry);
    }
    if (!asked.empty())
        inner->readAhead(asked);
}

std::optional<AtspiRect> CachingAtspiSource::extents(AtspiNode node) {
    return inner->extents(node);
}
std::optional<AtspiText> CachingAtspiSource::text(AtspiNode node) {
    return inner->text(node);
}
bool CachingAtspiSource::isEditableText(AtspiNode node) {
    return inner->isEditableText(node);
}
std::vector<AtspiNode> CachingAtspiSource::labelledBy(AtspiNode node) {
    return inner->labelledBy(node);
}
std::map<std::string, std::string> CachingAtspiSource::attributes(AtspiNode node) {
    return inner->attributes(node);
}
std::map<std::string, std::string> CachingAtspiSource::documentAttributes(AtspiNode node) {
    return inner->documentAttributes(node);
}
std::vector<AtspiNode> CachingAtspiSource::selectedChildren(AtspiNode node) {
    return inner->selectedChildren(node);
}
std::vector<std::string> CachingAtspiSource::actions(AtspiNode node) {
    return inner->actions(node);
}
AtspiNode CachingAtspiSource::findDescendant(AtspiNode root, AccessibleStates required,
                                             const std::vector<std::string>& roles,
                                             std::int32_t limit) {
    return inner->findDescendant(root, required, roles, limit);
}
bool CachingAtspiSource::isResponding(AtspiNode node) {
    return inner->isResponding(node);
}
std::uint64_t CachingAtspiSource::unansweredReads() const {
    return inner->unansweredReads();
}

// ---- Acting: whatever the application does about it is read afresh ---------------------------

bool CachingAtspiSource::doAction(AtspiNode node, std::string_view actionName) {
    const bool done = inner->doAction(node, actionName);
    dropProcess(inner->processOf(node).value_or(0));
    return done;
}
bool CachingAtspiSource::setTextContents(AtspiNode node, const std::string& text) {
    const bool done = inner->setTextContents(node, text);
    dropProcess(inner->processOf(node).value_or(0));
    return done;
}
bool CachingAtspiSource::setSelection(AtspiNode node, std::int64_t start, std::int64_t end) {
    const bool done = inner->setSelection(node, start, end);
    dropProcess(inner->processOf(node).value_or(0));
    return done;
}
bool CachingAtspiSource::grabFocus(AtspiNode node) {
    const bool done = inner->grabFocus(node);
    dropProcess(inner->processOf(node).value_or(0));
    return done;
}

// ---- Events ----------------------------------------------------------------------------------

void CachingAtspiSource::setEventHandler(EventHandler newHandler) {
    handler = std::move(newHandler);
}
bool CachingAtspiSource::listen() {
    return inner->listen();
}
void CachingAtspiSource::dispatchPending() {
    inner->dispatchPending();
}
void CachingAtspiSource::forget(AtspiNode node) {
    entries.erase(node);
    parents.erase(node);
    inner->forget(node);
}

}  // namespace wayrune
