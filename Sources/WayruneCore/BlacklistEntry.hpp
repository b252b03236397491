#pragma once

#include <functional>
#include <string>

#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One rule that excludes something from learning and jumping. Identified by `id`. The
// record checks nothing; the memory store canonicalises entries before it stores them.
struct BlacklistEntry {
    // What `value` names: a bundle identifier, a website host, a chat partner or group
    // name, the storage key of one context key, or an absolute folder (and all below it).
    enum class Kind { app, domain, contact, contextKey, folderPrefix };

    Uuid id;
    Kind kind = Kind::app;
    std::string value;
    std::string scope;  // empty: applies everywhere
    double createdAt = 0;

    bool operator==(const BlacklistEntry&) const = default;

    // JSON keys "id", "kind", "value", "scope", "createdAt", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static BlacklistEntry fromJSON(const nlohmann::json& j,
                                   JSONDateForm dates = JSONDateForm::secondsSince1970);
};

template <>
struct EnumCases<BlacklistEntry::Kind> {
    using Kind = BlacklistEntry::Kind;
    static constexpr std::array cases{
        std::pair{Kind::app, std::string_view{"app"}},
        std::pair{Kind::domain, std::string_view{"domain"}},
        std::pair{Kind::contact, std::string_view{"contact"}},
        std::pair{Kind::contextKey, std::string_view{"contextKey"}},
        std::pair{Kind::folderPrefix, std::string_view{"folderPrefix"}},
    };
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::BlacklistEntry> {
    std::size_t operator()(const wayrune::BlacklistEntry& entry) const noexcept;
};
