#pragma once

#include <optional>
#include <string>

namespace wayrune {

// What the status item shows, decided from the coordinator's flags.
enum class ServiceState {
    paused,
    accessibilityRequired,
    // Neither paused nor waiting for Accessibility, but not observing dialogs either: the
    // dialog bridge failed to start for another reason, or there is no coordinator yet.
    notRunning,
    active,
};

// The coordinator's flags the status item reads.
struct ServiceFlags {
    bool isPaused = false;
    bool needsAccessibilityPermission = false;
    bool isRunning = false;
};

// Paused wins over Accessibility Required, which wins over Not Running; no coordinator
// at all counts as not running.
ServiceState serviceState(const std::optional<ServiceFlags>& flags);

// Every text and look of the status item and its menu for one state, in the interface
// language of the moment it is built.
struct StatusPresentation {
    ServiceState state = ServiceState::notRunning;
    std::string statusText;  // the tooltip and the menu's header
    std::string symbolName;  // a name of the symbol catalogue
    bool drawnDisabled = false;
    std::string pauseTitle;
    std::string settingsTitle;
    std::string permissionsTitle;
    std::string onboardingTitle;
    std::string aboutTitle;
    std::string quitTitle;
    // Present, and the update item shown, only when an update is available.
    std::optional<std::string> updateTitle;

    bool operator==(const StatusPresentation&) const = default;
};

// The presentation of the state, with the update item when `availableUpdateVersion` is
// given.
StatusPresentation makeStatusPresentation(const std::optional<ServiceFlags>& flags,
                                          const std::optional<std::string>& availableUpdateVersion);

}  // namespace wayrune
