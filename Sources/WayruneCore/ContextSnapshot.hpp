#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/HostAppInfo.hpp"
#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// One capture of the host application's context, made by a context provider.
struct ContextSnapshot {
    HostAppInfo app;
    AppCategory category = AppCategory::other;
    std::optional<std::string> windowTitle;
    std::optional<std::string> url;
    std::optional<std::string> contactName;
    bool isPrivate = false;  // a private or incognito browser window
    std::optional<ContextKey> primaryKey;
    std::vector<ContextKey> fallbackKeys;  // most specific first
    std::string captureMethod;
    double capturedAt = 0;

    // All ten fields, the capture time included.
    bool operator==(const ContextSnapshot&) const = default;

    // The keys to look the snapshot up under, most specific first: the primary key, the
    // fallback keys, then the application key (the snapshot's category, appOnly, scope
    // app.bundleID even when empty), without repeats by storage key (first one kept).
    std::vector<ContextKey> lookupKeys() const;

    // Whether a confirmed selection in this context may be learned: never for a private
    // window or an empty bundle identifier; a messenger needs a non-empty contact primary
    // key scoped to its own bundle identifier (or that followed by "#group"); a browser
    // needs a domain or URL path-prefix primary key; other applications always may.
    bool isRecordable() const;

    // JSON keys are the field names; "windowTitle", "url", "contactName" and "primaryKey"
    // only when present (missing or null reads as absent), all others required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static ContextSnapshot fromJSON(const nlohmann::json& j,
                                    JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ContextSnapshot> {
    std::size_t operator()(const wayrune::ContextSnapshot& snapshot) const noexcept;
};
