#include "WayruneCore/ContextSnapshot.hpp"

#include <unordered_set>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

std::vector<ContextKey> ContextSnapshot::lookupKeys() const {
    std::vector<ContextKey> candidates;
    if (primaryKey)
        candidates.push_back(*primaryKey);
    candidates.insert(candidates.end(), fallbackKeys.begin(), fallbackKeys.end());
    candidates.push_back({category, ContextSourceType::appOnly, app.bundleID, ""});

    std::vector<ContextKey> keys;
    std::unordered_set<std::string> seen;
    for (auto& key : candidates) {
        if (seen.insert(key.storageKey()).second)
            keys.push_back(std::move(key));
    }
    return keys;
}

bool ContextSnapshot::isRecordable() const {
    if (isPrivate)
        return false;
    if (app.bundleID.empty())
        return false;
    switch (category) {
        case AppCategory::instantMessaging:
            return primaryKey && primaryKey->sourceType == ContextSourceType::contact &&
                   !primaryKey->value.empty() &&
                   (primaryKey->scope == app.bundleID ||
                    primaryKey->scope == app.bundleID + std::string(ContextKey::groupSuffix));
        case AppCategory::browser:
            return primaryKey && (primaryKey->sourceType == ContextSourceType::domain ||
                                  primaryKey->sourceType == ContextSourceType::urlPathPrefix);
        case AppCategory::creative:
        case AppCategory::office:
        case AppCategory::finder:
        case AppCategory::other:
            return true;
    }
    return true;
}

nlohmann::json ContextSnapshot::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("app", app)
        .set("category", category)
        .set("windowTitle", windowTitle)
        .set("url", url)
        .set("contactName", contactName)
        .set("isPrivate", isPrivate)
        .set("primaryKey", primaryKey)
        .set("fallbackKeys", fallbackKeys)
        .set("captureMethod", captureMethod)
        .setDate("capturedAt", capturedAt)
        .take();
}

ContextSnapshot ContextSnapshot::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "ContextSnapshot", dates);
    return {r.required<HostAppInfo>("app"),
            r.required<AppCategory>("category"),
            r.optional<std::string>("windowTitle"),
            r.optional<std::string>("url"),
            r.optional<std::string>("contactName"),
            r.required<bool>("isPrivate"),
            r.optional<ContextKey>("primaryKey"),
            r.required<std::vector<ContextKey>>("fallbackKeys"),
            r.required<std::string>("captureMethod"),
            r.date("capturedAt")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::ContextSnapshot>::operator()(
    const wayrune::ContextSnapshot& s) const noexcept {
    return wayrune::hashFields(s.app, s.category, s.windowTitle, s.url, s.contactName, s.isPrivate,
                               s.primaryKey, s.fallbackKeys, s.captureMethod, s.capturedAt);
}
