// What the bar shows about a context: its key, its label and the offer of a URL
// path-prefix rule. Pure functions.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

constexpr const char* separator = " · ";

}  // namespace

std::optional<ContextKey> WayruneCoordinator::effectiveContextKey(
    const ContextSnapshot& snapshot, const ResolutionResult& resolution) {
    if (!snapshot.isRecordable() || resolution.isBlacklisted) {
        return std::nullopt;
    }
    // A matched path-prefix rule is shown under its own key; any other match under the
    // page's own key, so pinning and ignoring act on what the user is looking at.
    if (resolution.matchedKey &&
        resolution.matchedKey->sourceType == ContextSourceType::urlPathPrefix) {
        return resolution.matchedKey;
    }
    if (snapshot.primaryKey) {
        return snapshot.primaryKey;
    }
    if (resolution.matchedKey) {
        return resolution.matchedKey;
    }
    return ContextKey{snapshot.category, ContextSourceType::appOnly, snapshot.app.bundleID, ""};
}

std::string WayruneCoordinator::makeContextLabel(const ContextSnapshot& snapshot,
                                                 const std::optional<ContextKey>& effectiveKey) {
    const std::string& appName = snapshot.app.appName;
    if (snapshot.isPrivate) {
        return appName + separator + L10n("Private Window", "无痕窗口");
    }
    if (effectiveKey && effectiveKey->sourceType == ContextSourceType::urlPathPrefix) {
        return effectiveKey->value;
    }
    if (effectiveKey && effectiveKey->isGroup()) {
        return appName + separator + effectiveKey->displayLabel();
    }
    if (snapshot.contactName && !snapshot.contactName->empty()) {
        return appName + separator + *snapshot.contactName;
    }
    const std::optional<ContextKey>& key = effectiveKey ? effectiveKey : snapshot.primaryKey;
    if (!key) {
        return appName;
    }
    switch (key->sourceType) {
        case ContextSourceType::contact:
        case ContextSourceType::windowTitle:
            return appName + separator + key->value;
        case ContextSourceType::appOnly:
            return appName;
        case ContextSourceType::domain:
        case ContextSourceType::urlPathPrefix:
            return key->value;
    }
    return appName;
}

std::pair<bool, std::optional<std::string>> WayruneCoordinator::pathPrefixPromotionInfo(
    const ContextSnapshot& snapshot, const ResolutionResult& resolution,
    const std::function<std::optional<std::string>(std::string_view)>& suggest) {
    const std::pair<bool, std::optional<std::string>> none{false, std::nullopt};
    if (!snapshot.isRecordable() || resolution.isBlacklisted ||
        snapshot.category != AppCategory::browser || !snapshot.url || !suggest) {
        return none;
    }
    const std::optional<std::string> suggested = suggest(*snapshot.url);
    if (!suggested) {
        return none;
    }
    std::string prefix = PathUtilities::normalizePathPrefix(*suggested);
    // A bare host is what the domain rule already covers.
    if (prefix.empty() || prefix.find('/') == std::string::npos) {
        return none;
    }
    if (resolution.matchedKey &&
        resolution.matchedKey->sourceType == ContextSourceType::urlPathPrefix &&
        PathUtilities::normalizePathPrefix(resolution.matchedKey->value) == prefix) {
        return none;
    }
    return {true, std::move(prefix)};
}

}  // namespace wayrune
