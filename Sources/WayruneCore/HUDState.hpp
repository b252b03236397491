#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/FinderWindowInfo.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// Everything the floating bar shows for one dialog. The coordinator compares states to
// skip pushing one that did not change, so equality covers every field. No JSON form.
struct HUDState {
    Uuid panelID;  // the dialog's ActivePanelInfo id
    PanelActionType action = PanelActionType::unknown;
    std::string contextLabel;
    std::optional<ContextKey> contextKey;  // what pinning, ignoring and promotion act on
    TriggerDecision decision = TriggerDecision::skip;
    std::optional<FolderCandidate> primary;
    bool canUndo = false;
    std::vector<FolderCandidate> recentFolders;
    std::vector<FinderWindowInfo> finderWindows;
    std::vector<FavoriteFolder> favorites;
    bool canPromoteToPathPrefix = false;
    std::optional<std::string> suggestedPathPrefix;
    std::optional<std::string> statusMessage;  // already in the interface language
    bool canEnableWeChatOCR = false;
    // Whether the status line reports a failure or a warning, so the bar does not draw
    // "Jump failed" with the success symbol. The coordinator sets it with the message.
    bool statusIsWarning = false;

    bool operator==(const HUDState&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::HUDState> {
    std::size_t operator()(const wayrune::HUDState& state) const noexcept;
};
