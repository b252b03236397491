// Resolution: which folder a dialog should show for a context snapshot. Reads only; a
// resolution never changes a rule, a count or a date.
#include <algorithm>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "MemoryEngine/ResolutionRouter.hpp"

namespace wayrune {

ResolutionResult MemoryStore::resolve(const ContextSnapshot& snapshot, PanelActionType action,
                                      const AppSettings& settings) {
    // Private windows and contexts that could never have been learned have nothing to find;
    // the database is not touched.
    if (!snapshot.isRecordable() || action == PanelActionType::unknown)
        return ResolutionResult::empty(action);

    const auto blacklist = fetchBlacklist();
    if (blacklistMatches(snapshot, blacklist)) {
        auto result = ResolutionResult::empty(action);
        result.isBlacklisted = true;
        return result;
    }

    const std::optional<PanelActionType> borrowFrom =
        settings.enableBorrowing ? opposite(action) : std::nullopt;
    // In browsers and messengers a rule for the whole application says little about the
    // page or chat at hand, so it ranks last and the window-title fallback is not used.
    const bool isolateAppFallback = snapshot.category == AppCategory::browser ||
                                    snapshot.category == AppCategory::instantMessaging;

    auto rules = matchingRules(snapshot, action, borrowFrom, false);
    if (!isolateAppFallback && !snapshot.primaryKey &&
        std::none_of(rules.begin(), rules.end(),
                     [&](const MemoryRule& rule) { return rule.action == action; })) {
        if (auto windowRule = lastWindowFolder(snapshot, action, blacklist))
            rules.push_back(std::move(*windowRule));
    }

    std::vector<MemoryRule> direct;
    std::vector<MemoryRule> borrowed;
    for (auto& rule : rules) {
        if (rule.action == action) {
            direct.push_back(std::move(rule));
        } else if (borrowFrom && rule.action == *borrowFrom) {
            borrowed.push_back(std::move(rule));
        }
    }
    return ResolutionRouter::resolve(action, direct, borrowed, blacklist, isolateAppFallback,
                                     snapshot.primaryKey, probe_);
}

std::optional<MemoryRule> MemoryStore::lastWindowFolder(
    const ContextSnapshot& snapshot, PanelActionType action,
    const std::vector<BlacklistEntry>& excluding) {
    const auto rows =
        db_->query(MemoryStoreSQL::selectLatestWindowRule(),
                   {SQLiteText{snapshot.app.bundleID}, SQLiteText{std::string(toText(action))}});
    if (rows.empty())
        return std::nullopt;
    MemoryRule rule = decodeRule(rows.front());

    // The remembered window must not be one the user has excluded since.
    ContextSnapshot window;
    window.app = snapshot.app;
    window.category = snapshot.category;
    window.windowTitle = rule.contextKey.value;
    window.primaryKey = rule.contextKey;
    window.captureMethod = "unknown";
    window.capturedAt = clock_.now();
    if (blacklistMatches(window, excluding))
        return std::nullopt;

    // Offered for the application as a whole; the stored rule is left as it is.
    rule.contextKey = ContextKey::app(snapshot.app.bundleID, snapshot.category);
    rule.isPinned = false;
    return rule;
}

}  // namespace wayrune
