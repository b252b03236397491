// The store's calls into the pure lookup-key, priority and blacklist functions of this
// module, gathered in one place.
#include "MemoryEngine/MemoryStore.hpp"
#include "WayruneCore/PathUtilities.hpp"

#if __has_include("MemoryEngine/ResolutionRouter.hpp")
#include "MemoryEngine/ResolutionRouter.hpp"
#define WAYRUNE_HAS_RESOLUTION_ROUTER 1
#endif
#if __has_include("MemoryEngine/BlacklistMatcher.hpp")
#include "MemoryEngine/BlacklistMatcher.hpp"
#define WAYRUNE_HAS_BLACKLIST_MATCHER 1
#endif

namespace wayrune {

std::vector<ContextKey> MemoryStore::effectiveLookupKeys(const ContextSnapshot& snapshot) {
#ifdef WAYRUNE_HAS_RESOLUTION_ROUTER
    return ResolutionRouter::effectiveLookupKeys(snapshot);
#else
    // TODO(resolution): until ResolutionRouter lands, the snapshot's own lookup keys (no
    // leading-part, URL-domain or contact-name keys).
    return snapshot.lookupKeys();
#endif
}

std::vector<MemoryRule> MemoryStore::sortByPriority(std::vector<MemoryRule> rules) {
#ifdef WAYRUNE_HAS_RESOLUTION_ROUTER
    return ResolutionRouter::sortByPriority(std::move(rules));
#else
    // TODO(resolution): until ResolutionRouter lands, the rules keep the database's order.
    return rules;
#endif
}

bool MemoryStore::blacklistMatches(const ContextSnapshot& snapshot,
                                   const std::vector<BlacklistEntry>& entries) const {
#ifdef WAYRUNE_HAS_BLACKLIST_MATCHER
    return BlacklistMatcher::matches(snapshot, entries, probe_);
#else
    // TODO(blacklist): until BlacklistMatcher lands, no snapshot matches.
    (void)snapshot;
    (void)entries;
    return false;
#endif
}

bool MemoryStore::isFolderBlacklisted(std::string_view folder,
                                      const std::vector<BlacklistEntry>& entries) const {
#ifdef WAYRUNE_HAS_BLACKLIST_MATCHER
    return BlacklistMatcher::isFolderBlacklisted(folder, entries, probe_);
#else
    // TODO(blacklist): the folder-prefix test, until BlacklistMatcher lands.
    if (entries.empty())
        return false;
    const auto normalized = PathUtilities::normalizeDirectory(folder, probe_);
    if (normalized.empty())
        return false;
    for (const auto& entry : entries) {
        if (entry.kind == BlacklistEntry::Kind::folderPrefix &&
            PathUtilities::isPath(normalized, entry.value, probe_)) {
            return true;
        }
    }
    return false;
#endif
}

BlacklistEntry MemoryStore::canonicalizeBlacklistEntry(const BlacklistEntry& entry) const {
#ifdef WAYRUNE_HAS_BLACKLIST_MATCHER
    return BlacklistMatcher::canonicalize(entry, probe_);
#else
    // TODO(blacklist): until BlacklistMatcher lands, entries are stored as given.
    return entry;
#endif
}

}  // namespace wayrune
