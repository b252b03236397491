#include "WayruneCore/HUDState.hpp"

#include "WayruneCore/Hashing.hpp"

std::size_t std::hash<wayrune::HUDState>::operator()(const wayrune::HUDState& s) const noexcept {
    return wayrune::hashFields(s.panelID, s.action, s.contextLabel, s.contextKey, s.decision,
                               s.primary, s.canUndo, s.recentFolders, s.finderWindows, s.favorites,
                               s.canPromoteToPathPrefix, s.suggestedPathPrefix, s.statusMessage,
                               s.canEnableWeChatOCR, s.statusIsWarning);
}
