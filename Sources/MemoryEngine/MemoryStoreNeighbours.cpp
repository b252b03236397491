// The store's calls into the pure lookup-key, priority and blacklist functions of this
// module, gathered in one place so that every one of them tests folders through the
// store's probe.
#include "MemoryEngine/BlacklistMatcher.hpp"
#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/ResolutionRouter.hpp"

namespace wayrune {

std::vector<ContextKey> MemoryStore::effectiveLookupKeys(const ContextSnapshot& snapshot) {
    return ResolutionRouter::effectiveLookupKeys(snapshot);
}

std::vector<MemoryRule> MemoryStore::sortByPriority(std::vector<MemoryRule> rules) {
    return ResolutionRouter::sortByPriority(std::move(rules));
}

bool MemoryStore::blacklistMatches(const ContextSnapshot& snapshot,
                                   const std::vector<BlacklistEntry>& entries) const {
    return BlacklistMatcher::matches(snapshot, entries, probe_);
}

bool MemoryStore::isFolderBlacklisted(std::string_view folder,
                                      const std::vector<BlacklistEntry>& entries) const {
    return BlacklistMatcher::isFolderBlacklisted(folder, entries, probe_);
}

BlacklistEntry MemoryStore::canonicalizeBlacklistEntry(const BlacklistEntry& entry) const {
    requireLength(entry.value, "BlacklistEntry.value", maxPathBytes);
    requireLength(entry.scope, "BlacklistEntry.scope", maxScopeBytes);
    return BlacklistMatcher::canonicalize(entry, probe_);
}

}  // namespace wayrune
