#pragma once

#include <string>
#include <string_view>

namespace wayrune::PlatformWords {

// The words the interface uses for things of the desktop it runs on, in the language of
// the moment: the keys the bar's folder shortcuts are grabbed with, the file manager, the
// desktop's own settings and switches. Texts that would otherwise name another system's
// pieces take them from here, so each is written once, in English and Chinese.

// The modifiers the bar's folder shortcuts are grabbed with (Alt and the Super key, the
// X11 Mod1 and Mod4 masks), written the way Linux desktops write shortcuts.
inline constexpr std::string_view shortcutModifiers = "Alt+Super+";

// "Alt+Super+1" for the shortcut of the first recent folder.
std::string shortcut(int index);
// "Alt+Super+1–3"; `shortcut(first)` when the two are the same.
std::string shortcutRange(int first, int last);
// "Alt+Super+1, Alt+Super+2 or Alt+Super+3": every shortcut from 1 to `last`.
std::string shortcutList(int last);

// "file manager": the program that shows folders (lower case, inside a sentence).
std::string fileManager();
// "Show in File Manager": the action that opens a folder there.
std::string showInFileManager();
// "the desktop": what the interface language follows by default.
std::string desktop();
// "tray": where the status icon lives.
std::string tray();
// The name of this platform, for version lines and the About box.
std::string systemName();
// What recognises text in a captured strip here, and what captures it.
std::string textRecognition();
std::string screenCapture();
// The session's accessibility switch that "Turn On Accessibility" sets.
std::string accessibilitySwitch();
// The button that turns that switch on.
std::string turnOnAccessibility();

}  // namespace wayrune::PlatformWords
