#include "WayruneCore/ContextKey.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

ContextKey ContextKey::domain(std::string_view host) {
    return {AppCategory::browser, ContextSourceType::domain, "",
            PathUtilities::normalizeHost(host)};
}

std::optional<ContextKey> ContextKey::domainFromURL(std::string_view url) {
    auto host = PathUtilities::normalizedHost(url);
    if (!host)
        return std::nullopt;
    return ContextKey{AppCategory::browser, ContextSourceType::domain, "", std::move(*host)};
}

ContextKey ContextKey::urlPathPrefix(std::string_view prefix) {
    return {AppCategory::browser, ContextSourceType::urlPathPrefix, "",
            PathUtilities::normalizePathPrefix(prefix)};
}

ContextKey ContextKey::contact(std::string_view name, std::string_view bundleID) {
    return {AppCategory::instantMessaging, ContextSourceType::contact, std::string(bundleID),
            PathUtilities::normalizeLabel(name)};
}

ContextKey ContextKey::group(std::string_view name, std::string_view bundleID) {
    return {AppCategory::instantMessaging, ContextSourceType::contact,
            std::string(bundleID) + std::string(groupSuffix), PathUtilities::normalizeLabel(name)};
}

ContextKey ContextKey::windowTitle(std::string_view title, std::string_view bundleID,
                                   AppCategory category) {
    return {category, ContextSourceType::windowTitle, std::string(bundleID),
            PathUtilities::normalizeLabel(title)};
}

ContextKey ContextKey::app(std::string_view bundleID, AppCategory category) {
    return {category, ContextSourceType::appOnly, std::string(bundleID), ""};
}

std::string ContextKey::storageKey() const {
    std::string key(toText(sourceType));
    key.append("|").append(scope).append("|").append(value);
    return key;
}

bool ContextKey::isGroup() const {
    return sourceType == ContextSourceType::contact && scope.ends_with(groupSuffix);
}

std::string ContextKey::displayLabel() const {
    if (isGroup())
        return L10n("Group · " + value, "群聊 · " + value);
    if (sourceType == ContextSourceType::appOnly)
        return scope;
    return value;
}

nlohmann::json ContextKey::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("category", category)
        .set("sourceType", sourceType)
        .set("scope", scope)
        .set("value", value)
        .take();
}

ContextKey ContextKey::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "ContextKey", dates);
    return {r.required<AppCategory>("category"), r.required<ContextSourceType>("sourceType"),
            r.required<std::string>("scope"), r.required<std::string>("value")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::ContextKey>::operator()(
    const wayrune::ContextKey& key) const noexcept {
    return wayrune::hashFields(key.category, key.sourceType, key.scope, key.value);
}
