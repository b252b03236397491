#include "LinuxAccessibility/Bus/AccessibleStates.hpp"

#include <array>
#include <utility>

namespace wayrune {

namespace {

constexpr std::array<std::pair<AccessibleState, std::string_view>, 19> stateNames{{
    {AccessibleState::active, "active"},
    {AccessibleState::checked, "checked"},
    {AccessibleState::defunct, "defunct"},
    {AccessibleState::editable, "editable"},
    {AccessibleState::enabled, "enabled"},
    {AccessibleState::expanded, "expanded"},
    {AccessibleState::focusable, "focusable"},
    {AccessibleState::focused, "focused"},
    {AccessibleState::modal, "modal"},
    {AccessibleState::multiLine, "multi-line"},
    {AccessibleState::pressed, "pressed"},
    {AccessibleState::selected, "selected"},
    {AccessibleState::sensitive, "sensitive"},
    {AccessibleState::showing, "showing"},
    {AccessibleState::singleLine, "single-line"},
    {AccessibleState::transient, "transient"},
    {AccessibleState::visible, "visible"},
    {AccessibleState::managesDescendants, "manages-descendants"},
    {AccessibleState::isDefault, "is-default"},
}};

}  // namespace

std::vector<std::string> AccessibleStates::names() const {
    std::vector<std::string> result;
    for (const auto& [state, name] : stateNames) {
        if (has(state))
            result.emplace_back(name);
    }
    return result;
}

std::optional<AccessibleState> AccessibleStates::fromName(std::string_view name) {
    for (const auto& [state, known] : stateNames) {
        if (known == name)
            return state;
    }
    return std::nullopt;
}

}  // namespace wayrune
