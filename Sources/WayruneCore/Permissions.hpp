#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The privacy permissions the system depends on.
enum class PermissionKind { accessibility, automation, screenRecording };

template <>
struct EnumCases<PermissionKind> {
    static constexpr std::array cases{
        std::pair{PermissionKind::accessibility, std::string_view{"accessibility"}},
        std::pair{PermissionKind::automation, std::string_view{"automation"}},
        std::pair{PermissionKind::screenRecording, std::string_view{"screenRecording"}},
    };
};

// Only Accessibility is needed for the core service to run.
constexpr bool isRequiredForCore(PermissionKind kind) {
    return kind == PermissionKind::accessibility;
}

enum class PermissionGrantState { granted, denied, notDetermined, notRequired, unknown };

template <>
struct EnumCases<PermissionGrantState> {
    static constexpr std::array cases{
        std::pair{PermissionGrantState::granted, std::string_view{"granted"}},
        std::pair{PermissionGrantState::denied, std::string_view{"denied"}},
        std::pair{PermissionGrantState::notDetermined, std::string_view{"notDetermined"}},
        std::pair{PermissionGrantState::notRequired, std::string_view{"notRequired"}},
        std::pair{PermissionGrantState::unknown, std::string_view{"unknown"}},
    };
};

// One check of every permission, as the permission manager reports it.
struct PermissionReport {
    std::map<PermissionKind, PermissionGrantState> states;
    std::map<std::string, PermissionGrantState> automationTargets;
    double generatedAt = 0;
    // What the session still lacks for other applications' dialogs to be read, one
    // sentence a line, in the language the report was made in; empty when nothing.
    std::string accessibilityRequirements;

    // The state of `kind`, or `unknown` when the report does not name it.
    PermissionGrantState stateFor(PermissionKind kind) const;
    // Required kinds that are not granted, in case order.
    std::vector<PermissionKind> missingRequired() const;
    bool isCoreReady() const { return missingRequired().empty(); }

    bool operator==(const PermissionReport&) const = default;
};

// JSON: {"states": {kind: state}, "automationTargets": {bundleID: state}, "generatedAt": date},
// the date as seconds since 1970; all three keys are required. Decoding failures throw
// WayruneError::invalidInput naming the key, as for every record (JSONCoding.hpp).
void to_json(nlohmann::json& j, const PermissionReport& report);
void from_json(const nlohmann::json& j, PermissionReport& report);

}  // namespace wayrune

template <>
struct std::hash<wayrune::PermissionReport> {
    std::size_t operator()(const wayrune::PermissionReport& report) const noexcept;
};
