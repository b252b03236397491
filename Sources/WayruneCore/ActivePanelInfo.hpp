#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/HostAppInfo.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/PanelRect.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The Accessibility identifiers ("AXIdentifier") of the system's open and save dialogs.
struct SystemFilePanel {
    // "open-panel", "save-panel", "nsopenpanel", "nssavepanel"; built on first use.
    static const std::unordered_set<std::string>& identifiers();
    // Whether a window with this identifier is a system dialog: the identifier, lower-cased,
    // is one of the set (so "NSSavePanel" is, "savepanel" is not).
    static bool isSystemPanelIdentifier(std::string_view identifier);
};

// One detected dialog, as the bridge hands it to the coordinator. Identified by `id`.
struct ActivePanelInfo {
    Uuid id;
    PanelActionType action = PanelActionType::unknown;
    HostAppInfo host;
    // The open-and-save panel service's process when it draws the dialog; absent when
    // the host application draws it.
    std::optional<std::int32_t> servicePID;
    PanelRect frame;
    bool isSheet = false;
    std::optional<std::string> currentDirectory;
    std::optional<std::string> initialFilename;  // proposed by a Save dialog
    double appearedAt = 0;

    bool operator==(const ActivePanelInfo&) const = default;

    // JSON keys are the field names; the three optional ones only when present.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static ActivePanelInfo fromJSON(const nlohmann::json& j,
                                    JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ActivePanelInfo> {
    std::size_t operator()(const wayrune::ActivePanelInfo& panel) const noexcept;
};
