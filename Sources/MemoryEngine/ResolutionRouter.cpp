#include "MemoryEngine/ResolutionRouter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include "MemoryEngine/BlacklistMatcher.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune::ResolutionRouter {

namespace {

// Slack names a direct chat "Person · Workspace"; older versions stored only the person.
constexpr std::string_view chatPartSeparator = " \u00B7 ";
constexpr std::string_view slackBundlePrefix = "com.tinyspeck.slackmacgap";

std::size_t nonEmptySegmentCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('/', start), text.size());
        if (end > start)
            ++count;
        start = end + 1;
    }
    return count;
}

// The depth of a URL path prefix: its segments, then its length in characters.
struct PrefixDepth {
    std::size_t segments = 0;
    std::size_t characters = 0;

    explicit PrefixDepth(std::string_view value)
        : segments(nonEmptySegmentCount(value)), characters(unicode::graphemeCount(value)) {}

    bool deeperThan(const PrefixDepth& other) const {
        return segments != other.segments ? segments > other.segments
                                          : characters > other.characters;
    }
};

bool isPrefixRule(const MemoryRule& rule) {
    return rule.contextKey.sourceType == ContextSourceType::urlPathPrefix;
}

bool isAppRule(const MemoryRule& rule) {
    return rule.contextKey.sourceType == ContextSourceType::appOnly;
}

// Dates compare as "more recent first"; a NaN (never stored, but possible in a record
// built by a caller) counts as the oldest so that the order stays a strict weak order.
double recency(double date) {
    return std::isnan(date) ? -std::numeric_limits<double>::infinity() : date;
}

// One rule in the ranking, with what the comparisons need worked out once.
struct RankedEntry {
    const MemoryRule* rule = nullptr;
    bool isBorrowed = false;
    bool isLegacySlackFallback = false;
    std::size_t offset = 0;
    int rankClass = 0;
    std::optional<PrefixDepth> depth;  // for prefix rules only
};

// True when the borrowed entry names a deeper URL path than the direct one, so that the
// user's more precise choice on the other side beats a coarser rule on this side.
bool strictlyNarrower(const RankedEntry& borrowed, const RankedEntry& direct) {
    if (direct.rule->isPinned || !borrowed.depth)
        return false;
    return !direct.depth || borrowed.depth->deeperThan(*direct.depth);
}

struct BestChoice {
    const MemoryRule* rule = nullptr;
    bool isBorrowed = false;
    FolderCandidate candidate;
};

struct UnavailableFallback {
    const MemoryRule* rule = nullptr;
    bool isBorrowed = false;
    std::optional<std::string> ancestorPath;
};

ConfidenceTier tierOf(const RankedEntry& entry, bool isolateAppFallback, bool hasPrimaryKey) {
    const MemoryRule& rule = *entry.rule;
    if (isolateAppFallback) {
        if (isAppRule(rule))
            return ConfidenceTier::low;
        if (entry.isLegacySlackFallback || entry.isBorrowed)
            return ConfidenceTier::medium;
    } else {
        if (entry.isLegacySlackFallback)
            return ConfidenceTier::medium;
        if (isAppRule(rule) && !rule.isPinned && hasPrimaryKey)
            return ConfidenceTier::medium;
        if (entry.isBorrowed)
            return ConfidenceTier::medium;
    }
    return rule.isPinned ? ConfidenceTier::pinned : ConfidenceTier::high;
}

// A better-ranked folder was gone: the one offered instead is no more than a suggestion.
ConfidenceTier lowered(ConfidenceTier tier) {
    return tier == ConfidenceTier::low ? ConfidenceTier::low : ConfidenceTier::medium;
}

}  // namespace

std::vector<ContextKey> effectiveLookupKeys(const ContextSnapshot& snapshot) {
    std::vector<ContextKey> keys;
    std::unordered_set<std::string> taken;
    auto add = [&](ContextKey key) {
        if (taken.insert(key.storageKey()).second)
            keys.push_back(std::move(key));
    };
    const std::string& bundleID = snapshot.app.bundleID;
    const auto& primary = snapshot.primaryKey;

    if (primary)
        add(*primary);
    if (primary && primary->sourceType == ContextSourceType::contact && !primary->isGroup() &&
        !primary->value.starts_with('#') &&
        unicode::lowercased(bundleID).starts_with(slackBundlePrefix)) {
        const auto separator = primary->value.find(chatPartSeparator);
        if (separator != std::string::npos) {
            auto leading = PathUtilities::normalizeLabel(
                std::string_view(primary->value).substr(0, separator));
            if (!leading.empty()) {
                add({AppCategory::instantMessaging, ContextSourceType::contact, bundleID,
                     std::move(leading)});
            }
        }
    }
    for (const auto& key : snapshot.fallbackKeys)
        add(key);
    if (snapshot.url) {
        if (auto domain = ContextKey::domainFromURL(*snapshot.url))
            add(std::move(*domain));
    }
    if (snapshot.contactName && (!primary || primary->sourceType != ContextSourceType::contact)) {
        auto name = PathUtilities::normalizeLabel(*snapshot.contactName);
        if (!name.empty()) {
            add({AppCategory::instantMessaging, ContextSourceType::contact, bundleID,
                 std::move(name)});
        }
    }
    add(ContextKey::app(bundleID, snapshot.category));
    return keys;
}

std::vector<MemoryRule> sortByPriority(std::vector<MemoryRule> rules) {
    // The prefix depths are worked out once per rule, not once per comparison.
    std::vector<std::optional<PrefixDepth>> depths;
    depths.reserve(rules.size());
    for (const auto& rule : rules) {
        depths.push_back(isPrefixRule(rule) ? std::optional(PrefixDepth(rule.contextKey.value))
                                            : std::nullopt);
    }
    std::vector<std::size_t> order(rules.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;

    // True when rule `a` comes before rule `b`.
    const auto before = [&](std::size_t ia, std::size_t ib) {
        const MemoryRule& a = rules[ia];
        const MemoryRule& b = rules[ib];
        if (a.isPinned != b.isPinned)
            return a.isPinned;
        const int specificityA = specificity(a.contextKey.sourceType);
        const int specificityB = specificity(b.contextKey.sourceType);
        if (specificityA != specificityB)
            return specificityA > specificityB;
        if (depths[ia] && depths[ib]) {
            if (depths[ia]->deeperThan(*depths[ib]))
                return true;
            if (depths[ib]->deeperThan(*depths[ia]))
                return false;
        }
        if (recency(a.lastUsedAt) != recency(b.lastUsedAt))
            return recency(a.lastUsedAt) > recency(b.lastUsedAt);
        if (a.hitCount != b.hitCount)
            return a.hitCount > b.hitCount;
        if (recency(a.createdAt) != recency(b.createdAt))
            return recency(a.createdAt) > recency(b.createdAt);
        // The upper-case text of an identifier has fixed-width hex digits in byte order, so
        // its text order is the order of the bytes.
        return a.id < b.id;
    };
    std::stable_sort(order.begin(), order.end(), before);

    std::vector<MemoryRule> sorted;
    sorted.reserve(rules.size());
    for (const auto index : order)
        sorted.push_back(std::move(rules[index]));
    return sorted;
}

ResolutionResult resolve(PanelActionType action, const std::vector<MemoryRule>& directRules,
                         const std::vector<MemoryRule>& borrowedRules,
                         const std::vector<BlacklistEntry>& blacklistEntries,
                         bool isolateAppFallback, const std::optional<ContextKey>& primaryKey,
                         const FileSystemProbe& probe) {
    const bool hasPrimaryKey = primaryKey.has_value();

    // Legacy chat-name entries: with a primary chat key "Person · Team", every other contact
    // rule (the bare person's rule found through the leading part, among others).
    const bool legacyTestApplies =
        primaryKey && primaryKey->sourceType == ContextSourceType::contact &&
        !primaryKey->isGroup() && primaryKey->value.find(chatPartSeparator) != std::string::npos;
    const std::string primaryStorageKey = primaryKey ? primaryKey->storageKey() : std::string();
    const auto isLegacy = [&](const MemoryRule& rule) {
        return legacyTestApplies && rule.contextKey.sourceType == ContextSourceType::contact &&
               rule.contextKey.storageKey() != primaryStorageKey;
    };

    const auto direct = sortByPriority(directRules);
    const auto borrowed = sortByPriority(borrowedRules);
    std::vector<RankedEntry> entries;
    entries.reserve(direct.size() + borrowed.size());
    const auto append = [&](const std::vector<MemoryRule>& rules, bool isBorrowed) {
        for (const auto& rule : rules) {
            RankedEntry entry;
            entry.rule = &rule;
            entry.isBorrowed = isBorrowed;
            entry.isLegacySlackFallback = isLegacy(rule);
            entry.offset = entries.size();
            if (isPrefixRule(rule))
                entry.depth.emplace(rule.contextKey.value);
            entries.push_back(std::move(entry));
        }
    };
    append(direct, false);
    append(borrowed, true);

    // Rank classes, 0 best to 5.
    for (auto& entry : entries) {
        const MemoryRule& rule = *entry.rule;
        if (isolateAppFallback && isAppRule(rule)) {
            entry.rankClass = 5;
        } else if (!isolateAppFallback && hasPrimaryKey && isAppRule(rule) && !rule.isPinned) {
            entry.rankClass = 4;
        } else if (entry.isLegacySlackFallback) {
            entry.rankClass = entry.isBorrowed ? 3 : 2;
        } else if (entry.isBorrowed) {
            const bool narrowerThanAllDirect =
                entry.depth &&
                std::all_of(entries.begin(), entries.end(), [&](const RankedEntry& other) {
                    return other.isBorrowed || other.isLegacySlackFallback ||
                           strictlyNarrower(entry, other);
                });
            entry.rankClass = narrowerThanAllDirect ? 0 : 1;
        } else {
            const bool beatenByBorrowed =
                std::any_of(entries.begin(), entries.end(), [&](const RankedEntry& other) {
                    return other.isBorrowed && !other.isLegacySlackFallback &&
                           strictlyNarrower(other, entry);
                });
            entry.rankClass = beatenByBorrowed ? 1 : 0;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const RankedEntry& a, const RankedEntry& b) {
        return std::tuple(a.rankClass, a.isBorrowed, a.offset) <
               std::tuple(b.rankClass, b.isBorrowed, b.offset);
    });

    const auto candidateFor = [&](const std::string& path, ConfidenceTier tier,
                                  const MemoryRule& rule, bool isBorrowed) {
        return FolderCandidate(
            path, std::nullopt,
            isBorrowed ? FolderCandidate::Source::borrowed : FolderCandidate::Source::rule, tier,
            true, rule.id, probe);
    };

    std::optional<BestChoice> best;
    std::optional<UnavailableFallback> fallback;
    std::set<std::string> seen;
    std::vector<FolderCandidate> suggestions;
    bool usedFallbackForUnavailable = false;

    for (const auto& entry : entries) {
        const std::string folder = PathUtilities::normalizeDirectory(entry.rule->folderPath, probe);
        if (folder.empty() || seen.contains(folder))
            continue;
        if (BlacklistMatcher::isFolderBlacklisted(folder, blacklistEntries, probe))
            continue;
        const bool unmounted = PathUtilities::isOnUnmountedVolume(folder, probe);
        if (unmounted || !PathUtilities::isDirectoryAvailable(folder, probe)) {
            // Past the best folder a missing one is simply dropped.
            if (best)
                continue;
            usedFallbackForUnavailable = true;
            if (!fallback) {
                std::optional<std::string> ancestor;
                if (!unmounted) {
                    ancestor = PathUtilities::nearestAvailableAncestor(folder, probe);
                    if (ancestor &&
                        BlacklistMatcher::isFolderBlacklisted(*ancestor, blacklistEntries, probe)) {
                        ancestor.reset();
                    }
                }
                fallback = UnavailableFallback{entry.rule, entry.isBorrowed, std::move(ancestor)};
            }
            continue;
        }
        const ConfidenceTier tier = tierOf(entry, isolateAppFallback, hasPrimaryKey);
        if (!best) {
            best =
                BestChoice{entry.rule, entry.isBorrowed,
                           candidateFor(folder, usedFallbackForUnavailable ? lowered(tier) : tier,
                                        *entry.rule, entry.isBorrowed)};
            seen.insert(folder);
        } else if (seen.insert(folder).second) {
            suggestions.push_back(candidateFor(folder, tier, *entry.rule, entry.isBorrowed));
        }
    }

    if (fallback && fallback->ancestorPath) {
        const std::string& ancestor = *fallback->ancestorPath;
        if (!best) {
            best = BestChoice{
                fallback->rule, fallback->isBorrowed,
                candidateFor(ancestor, ConfidenceTier::low, *fallback->rule, fallback->isBorrowed)};
            seen.insert(ancestor);
        } else if (seen.insert(ancestor).second) {
            suggestions.push_back(
                candidateFor(ancestor, ConfidenceTier::low, *fallback->rule, fallback->isBorrowed));
        }
    }

    ResolutionResult result = ResolutionResult::empty(action);
    result.usedFallbackForUnavailable = usedFallbackForUnavailable;
    if (!best)
        return result;
    result.matchedKey = best->rule->contextKey;
    result.confidence = best->candidate.confidence;
    result.isBorrowed = best->isBorrowed;
    result.best = std::move(best->candidate);
    result.suggestions = std::move(suggestions);
    return result;
}

}  // namespace wayrune::ResolutionRouter
