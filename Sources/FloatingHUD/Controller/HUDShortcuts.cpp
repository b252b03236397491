#include "FloatingHUD/Controller/HUDShortcuts.hpp"

namespace wayrune {

std::optional<int> shortcutIndex(const HUDKeyEvent& event) {
    const auto& m = event.modifiers;
    if (m.shift || m.control || !m.option || !m.command) {
        return std::nullopt;
    }
    if (event.keyCode >= 18 && event.keyCode <= 20) {
        return event.keyCode - 18;
    }
    if (event.charactersIgnoringModifiers == "1") {
        return 0;
    }
    if (event.charactersIgnoringModifiers == "2") {
        return 1;
    }
    if (event.charactersIgnoringModifiers == "3") {
        return 2;
    }
    return std::nullopt;
}

}  // namespace wayrune
