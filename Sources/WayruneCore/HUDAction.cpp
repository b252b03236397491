#include "WayruneCore/HUDAction.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

namespace {

template <class Case>
std::size_t payloadHash(const Case& action) {
    if constexpr (std::is_same_v<Case, HUDAction::Jump>) {
        return hashFields(action.panelID, action.path, action.source);
    } else if constexpr (std::is_same_v<Case, HUDAction::PromoteToPathPrefix>) {
        return hashFields(action.panelID, action.prefix);
    } else if constexpr (std::is_same_v<Case, HUDAction::OpenSettings> ||
                         std::is_same_v<Case, HUDAction::OpenWeChatOCRSetup>) {
        return 0;
    } else {
        return hashFields(action.panelID);
    }
}

}  // namespace

}  // namespace wayrune

std::size_t std::hash<wayrune::HUDAction>::operator()(
    const wayrune::HUDAction& action) const noexcept {
    std::size_t seed = action.value.index();
    wayrune::hashCombine(
        seed, std::visit([](const auto& a) { return wayrune::payloadHash(a); }, action.value));
    return seed;
}
