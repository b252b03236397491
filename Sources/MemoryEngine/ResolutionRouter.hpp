#pragma once

#include <optional>
#include <vector>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/ResolutionResult.hpp"

// How a context snapshot is looked up and how the rules found for it become a folder
// decision. Stateless and free of the database, so every rule of the ranking can be
// checked on plain values; none of the functions throws.
namespace wayrune::ResolutionRouter {

// The keys a snapshot is looked up under, most specific first, no two with the same
// storage key: the primary key; for a Slack chat "Name · Team" (not a group, not a
// "#channel") the contact key of the part before " · "; the fallback keys; the domain of
// the URL; the contact name, unless the primary key is a contact key already; and last the
// application key (the snapshot's category, appOnly, scope the bundle identifier). Never
// empty.
std::vector<ContextKey> effectiveLookupKeys(const ContextSnapshot& snapshot);

// The rules in priority order (a stable sort): pinned first; then the more specific source
// type; between two URL path prefixes the deeper one (more segments, then more
// characters); then the more recent last use, the higher hit count, the more recent
// creation, and the smaller identifier text.
std::vector<MemoryRule> sortByPriority(std::vector<MemoryRule> rules);

// Ranks the rules of the dialog's side (`directRules`) and of the other side
// (`borrowedRules`) together into the best available folder, its tier and the further
// suggestions, skipping repeated folders and folders under a folder-prefix entry of
// `blacklistEntries`. A borrowed URL path prefix deeper than the direct rules wins over
// them; application rules rank last when `isolateAppFallback` (browsers and messengers)
// and are then only offered at `low`; contact rules that only match the part of the
// primary chat key before its " · " rank below exact matches and are only suggested. A
// remembered folder that has gone missing lowers the best folder to at most `medium`, or,
// when nothing else is available, gives way to its nearest available ancestor at `low`.
// The result is never blacklisted; without any usable folder it has confidence `none`.
// Folders are tested through `probe`.
ResolutionResult resolve(PanelActionType action, const std::vector<MemoryRule>& directRules,
                         const std::vector<MemoryRule>& borrowedRules,
                         const std::vector<BlacklistEntry>& blacklistEntries,
                         bool isolateAppFallback, const std::optional<ContextKey>& primaryKey,
                         const FileSystemProbe& probe = systemFileSystemProbe());

}  // namespace wayrune::ResolutionRouter
