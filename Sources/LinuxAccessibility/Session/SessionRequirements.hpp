#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// What the user's session must provide before other applications' dialogs can be read:
// the checklist behind the Accessibility permission on this desktop.
enum class SessionRequirement {
    x11Session,            // an X11 session (Wayland has no window properties or input)
    accessibilityBus,      // the session's accessibility bus answers
    accessibilityEnabled,  // org.a11y.Status.IsEnabled is set
    atBridgeAllowed,       // NO_AT_BRIDGE is not set (it hides every GTK application)
    qtSwitch,              // QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 for Qt applications
    geckoSwitch,           // GNOME_ACCESSIBILITY=1 for Firefox
    chromiumFlag,          // --force-renderer-accessibility for an installed Chromium
};

namespace SessionRequirements {

// What the session looks like; the default reads this process's environment, the bus
// and the file system.
struct Session {
    std::function<std::optional<std::string>(std::string_view)> environment;
    std::function<bool()> accessibilityBusReachable;
    std::function<std::optional<bool>()> accessibilityEnabled;
    // Whether Chromium is installed, and whether its flags name the switch.
    std::function<bool()> chromiumInstalled;
    std::function<bool()> chromiumFlagSet;

    static Session current();
};

// The requirements the session does not meet, in the order above.
std::vector<SessionRequirement> missing(const Session& session = Session::current());
// One sentence per requirement that is missing, naming it and how to meet it; the empty
// text when nothing is missing.
std::string describe(const std::vector<SessionRequirement>& missing);

}  // namespace SessionRequirements

}  // namespace wayrune
