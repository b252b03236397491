#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// What one update check found out: the feed's latest version compared with the running
// one, and where the release can be read about and fetched. Nothing is downloaded: the
// links and the digest are only carried on to the user.
struct UpdateCheckResult {
    std::string currentVersion{};  // the version the caller passed, trimmed
    std::string latestVersion{};   // the feed's text, exactly as received
    bool isUpdateAvailable = false;
    std::optional<std::string> downloadURL{};      // https, or http on a loopback host
    std::optional<std::string> releaseNotesURL{};  // http or https with a host
    std::optional<std::string> minimumSystemVersion{};
    std::optional<std::string> sha256{};  // 64 lower-case hexadecimal digits
    double checkedAt = 0;                 // seconds since 1970

    bool operator==(const UpdateCheckResult&) const = default;

    // JSON keys are the field names. The four optional ones are left out when absent and
    // read as absent when missing or null; the other four are required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static UpdateCheckResult fromJSON(const nlohmann::json& j,
                                      JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::UpdateCheckResult> {
    std::size_t operator()(const wayrune::UpdateCheckResult& result) const noexcept;
};
