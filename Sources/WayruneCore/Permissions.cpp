#include "WayruneCore/Permissions.hpp"

#include <nlohmann/json.hpp>

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/WayruneError.hpp"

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
    if (!report.accessibilityRequirements.empty())
        j["accessibilityRequirements"] = report.accessibilityRequirements;
}

namespace {

// A JSON object of state texts, keyed by what `makeKey` makes of each key.
template <class Key, class MakeKey>
std::map<Key, PermissionGrantState> decodeStates(const nlohmann::json& j, const char* field,
                                                 MakeKey makeKey) {
    const auto found = j.find(field);
    if (found == j.end() || !found->is_object()) {
        throw WayruneError::invalidInput(std::string("PermissionReport \"") + field +
                                         "\" must be an object");
    }
    std::map<Key, PermissionGrantState> states;
    for (const auto& [name, value] : found->items()) {
        const auto state =
            value.is_string()
                ? enumFromText<PermissionGrantState>(value.template get<std::string>())
                : std::nullopt;
        if (!state) {
            throw WayruneError::invalidInput(std::string("PermissionReport \"") + field +
                                             "\" holds no state for " + name);
        }
        states[makeKey(name)] = *state;
    }
    return states;
}

}  // namespace

void from_json(const nlohmann::json& j, PermissionReport& report) {
    const JSONObjectReader r(j, "PermissionReport", JSONDateForm::secondsSince1970);
    PermissionReport decoded;
    decoded.states = decodeStates<PermissionKind>(j, "states", [](const std::string& name) {
        const auto kind = enumFromText<PermissionKind>(name);
        if (!kind) {
            throw WayruneError::invalidInput("PermissionReport \"states\" names no kind: " + name);
        }
        return *kind;
    });
    decoded.automationTargets = decodeStates<std::string>(
        j, "automationTargets", [](const std::string& name) { return name; });
    decoded.generatedAt = r.date("generatedAt");
    if (const auto found = j.find("accessibilityRequirements");
        found != j.end() && found->is_string()) {
        decoded.accessibilityRequirements = found->get<std::string>();
    }
    report = std::move(decoded);
}

}  // namespace wayrune

std::size_t std::hash<wayrune::PermissionReport>::operator()(
    const wayrune::PermissionReport& report) const noexcept {
    std::size_t seed = wayrune::hashFields(report.generatedAt, report.accessibilityRequirements);
    for (const auto& [kind, state] : report.states) {
        wayrune::hashCombine(seed, wayrune::hashFields(kind, state));
    }
    for (const auto& [target, state] : report.automationTargets) {
        wayrune::hashCombine(seed, wayrune::hashFields(target, state));
    }
    return seed;
}
