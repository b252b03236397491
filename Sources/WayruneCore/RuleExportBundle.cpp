#include "WayruneCore/RuleExportBundle.hpp"

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

std::string RuleExportBundle::toBackupJSON() const {
    // nlohmann's objects keep their keys sorted, so the dump has sorted keys throughout.
    const auto document = toJSON(JSONDateForm::iso8601);
    try {
        return document.dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw WayruneError::invalidInput(std::string("backup cannot be written: ") + error.what());
    }
}

RuleExportBundle RuleExportBundle::fromBackupJSON(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw WayruneError::invalidInput(std::string("backup is not JSON: ") + error.what());
    }
    return fromJSON(document, JSONDateForm::iso8601);
}

nlohmann::json RuleExportBundle::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("schemaVersion", schemaVersion)
        .setDate("exportedAt", exportedAt)
        .set("appVersion", appVersion)
        .set("rules", rules)
        .set("favorites", favorites)
        .set("blacklist", blacklist)
        .take();
}

RuleExportBundle RuleExportBundle::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "RuleExportBundle", dates);
    return {r.required<std::int64_t>("schemaVersion"),
            r.date("exportedAt"),
            r.required<std::string>("appVersion"),
            r.required<std::vector<MemoryRule>>("rules"),
            r.required<std::vector<FavoriteFolder>>("favorites"),
            r.required<std::vector<BlacklistEntry>>("blacklist")};
}

nlohmann::json ImportSummary::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("rulesAdded", rulesAdded)
        .set("rulesUpdated", rulesUpdated)
        .set("rulesSkipped", rulesSkipped)
        .set("favoritesAdded", favoritesAdded)
        .set("blacklistAdded", blacklistAdded)
        .take();
}

ImportSummary ImportSummary::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "ImportSummary", dates);
    return {r.required<std::int64_t>("rulesAdded"), r.required<std::int64_t>("rulesUpdated"),
            r.required<std::int64_t>("rulesSkipped"), r.required<std::int64_t>("favoritesAdded"),
            r.required<std::int64_t>("blacklistAdded")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::RuleExportBundle>::operator()(
    const wayrune::RuleExportBundle& b) const noexcept {
    return wayrune::hashFields(b.schemaVersion, b.exportedAt, b.appVersion, b.rules, b.favorites,
                               b.blacklist);
}

std::size_t std::hash<wayrune::ImportSummary>::operator()(
    const wayrune::ImportSummary& s) const noexcept {
    return wayrune::hashFields(s.rulesAdded, s.rulesUpdated, s.rulesSkipped, s.favoritesAdded,
                               s.blacklistAdded);
}
