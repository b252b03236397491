#include "WayruneCore/Permissions.hpp"

#include <nlohmann/json.hpp>

namespace wayrune {

PermissionGrantState PermissionReport::stateFor(PermissionKind kind) const {
    const auto found = states.find(kind);
    return found == states.end() ? PermissionGrantState::unknown : found->second;
}

std::vector<PermissionKind> PermissionReport::missingRequired() const {
    std::vector<PermissionKind> missing;
    for (const auto kind : allCases<PermissionKind>()) {
        if (isRequiredForCore(kind) && stateFor(kind) != PermissionGrantState::granted) {
            missing.push_back(kind);
        }
    }
    return missing;
}

void to_json(nlohmann::json& j, const PermissionReport& report) {
    nlohmann::json states = nlohmann::json::object();
    for (const auto& [kind, state] : report.states)
        states[std::string(toText(kind))] = state;
    j = nlohmann::json{{"states", states},
                       {"automationTargets", report.automationTargets},
                       {"generatedAt", report.generatedAt}};
}

void from_json(const nlohmann::json& j, PermissionReport& report) {
    PermissionReport decoded;
    for (const auto& [key, value] : j.at("states").items()) {
        const auto kind = enumFromText<PermissionKind>(key);
        if (!kind) {
            throw nlohmann::json::other_error::create(501, "unknown permission kind " + key, &j);
        }
        decoded.states[*kind] = value.get<PermissionGrantState>();
    }
    decoded.automationTargets =
        j.at("automationTargets").get<std::map<std::string, PermissionGrantState>>();
    decoded.generatedAt = j.at("generatedAt").get<double>();
    report = std::move(decoded);
}

}  // namespace wayrune
