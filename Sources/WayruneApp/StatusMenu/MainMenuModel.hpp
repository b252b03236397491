#pragma once

#include <string>
#include <vector>

namespace wayrune {

// The standard main menu: what it holds, toolkit-free. The application turns it into a
// menu bar with shortcuts on the settings and onboarding windows.
struct MainMenuItem {
    enum class Action {
        about,
        settings,
        quit,
        undo,
        redo,
        cut,
        copy,
        paste,
        selectAll,
        closeWindow,
        minimize,
        separator,
    };

    Action action = Action::separator;
    std::string title;
    // The shortcut as the toolkit's portable text ("Ctrl+Q", "Ctrl+Shift+Z"); empty for
    // none.
    std::string shortcut;
};

struct MainMenu {
    std::string title;  // empty for the application menu
    std::vector<MainMenuItem> items;
};

// The application, Edit and Window menus in the interface language of the moment.
std::vector<MainMenu> standardMainMenu();

}  // namespace wayrune
