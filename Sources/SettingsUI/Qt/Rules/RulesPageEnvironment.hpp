#pragma once

#include <memory>

#include "SettingsUI/Favicons/BrowserFavicons.hpp"
#include "SettingsUI/Qt/Rules/RulesPageView.hpp"
#include "SettingsUI/RuleIcons/DesktopEntryApplicationRegistry.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

// The real services of the rules page, made once by the application and kept for its
// whole run: the installed applications from the desktop entries of the XDG data folders,
// their cache, and the favicon reader over this user's browser profiles with Qt's image
// decoders.
class RulesPageEnvironment {
public:
    // `loop` must outlive the environment.
    RulesPageEnvironment(MainLoop& loop, const Environment& environment);

    RulesPageServices services() { return {applications_, favicons_}; }

private:
    SystemWallClock clock_;
    DesktopEntryApplicationRegistry registry_;
    RuleApplicationResolver applications_{registry_};
    BrowserFavicons favicons_;
};

}  // namespace wayrune
