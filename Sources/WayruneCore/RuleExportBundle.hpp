#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// The rule backup: every rule, favourite and blacklist entry, with a format version, the
// time of the export and the exporting application's version. Nothing is validated here;
// the import checks the version and every record before it stores anything.
struct RuleExportBundle {
    // The version this build writes and the only one its import accepts.
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    double exportedAt = 0;
    std::string appVersion;
    std::vector<MemoryRule> rules;
    std::vector<FavoriteFolder> favorites;
    std::vector<BlacklistEntry> blacklist;

    bool operator==(const RuleExportBundle&) const = default;

    // The backup file's text: indented, the keys of every object sorted, every point in
    // time an ISO-8601 text in whole seconds (the fraction is dropped). Throws
    // WayruneError::invalidInput for a date the ISO form cannot write or a text that is not
    // valid UTF-8.
    std::string toBackupJSON() const;
    // The bundle of a backup file's text, read with ISO-8601 dates. Throws
    // WayruneError::invalidInput when the text is not JSON or any part of it fails to
    // decode (see JSONCoding.hpp); nothing is returned in part. Any schema version decodes.
    static RuleExportBundle fromBackupJSON(std::string_view text);

    // JSON keys "schemaVersion", "exportedAt", "appVersion", "rules", "favorites",
    // "blacklist", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static RuleExportBundle fromJSON(const nlohmann::json& j,
                                     JSONDateForm dates = JSONDateForm::secondsSince1970);
};

// How an imported bundle is combined with what is stored: keep stored rules on conflict,
// let imported rules replace them, or clear everything first.
enum class ImportStrategy { mergeKeepExisting, mergePreferImported, replaceAll };

template <>
struct EnumCases<ImportStrategy> {
    static constexpr std::array cases{
        std::pair{ImportStrategy::mergeKeepExisting, std::string_view{"mergeKeepExisting"}},
        std::pair{ImportStrategy::mergePreferImported, std::string_view{"mergePreferImported"}},
        std::pair{ImportStrategy::replaceAll, std::string_view{"replaceAll"}},
    };
};

// The counts an import reports back.
struct ImportSummary {
    std::int64_t rulesAdded = 0;
    std::int64_t rulesUpdated = 0;
    std::int64_t rulesSkipped = 0;
    std::int64_t favoritesAdded = 0;
    std::int64_t blacklistAdded = 0;

    bool operator==(const ImportSummary&) const = default;

    // JSON keys are the field names, all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static ImportSummary fromJSON(const nlohmann::json& j,
                                  JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::RuleExportBundle> {
    std::size_t operator()(const wayrune::RuleExportBundle& bundle) const noexcept;
};

template <>
struct std::hash<wayrune::ImportSummary> {
    std::size_t operator()(const wayrune::ImportSummary& summary) const noexcept;
};
