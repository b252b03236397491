#pragma once

#include <functional>
#include <string>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "LinuxAccessibility/Toolkits/Gtk4Navigator.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"

namespace wayrune {

// Brings a recognised toolkit file dialog to a folder through the dialog's own controls,
// the way the toolkit's users type a folder into it:
// - GTK 3 Save: the folder with a trailing slash into the name field, then activate it,
//   again a few times while GTK leaves it there untaken (it ignores the activation while
//   it loads a folder). Without the slash, a folder that does not exist (any more) would
//   be saved as a file.
// - GTK 3 Open: the location entry, shown by the chooser's own action; the folder without
//   a trailing slash, set and activated at once, so no inline completion can take over
//   and accept a file.
// - Qt: the folder with a trailing slash into "File name:", then the accept button, which
//   Qt takes as "go there" for a folder.
// - GTK 4: real keys, given in `keyboard` (see `Gtk4Navigator`).
// Nothing is activated or pressed unless the field holds exactly what was written: over
// a key of the user's typed meanwhile, it could accept the dialog with that text.
// Chromium's in-process dialog does not navigate by any of these: it is refused, and
// nothing is pressed.
namespace ToolkitNavigator {

// Whether the dialog can be driven here at all.
bool canNavigate(const RecognisedDialog& dialog);

// Sends the dialog to `folder` (an absolute path); false when refused or when the dialog
// did not take the path. A folder that is not a directory (any more) is refused before
// anything is written: every toolkit would take it for a file name and accept it.
bool navigate(AtspiSource& source, const RecognisedDialog& dialog, const std::string& folder,
              const std::function<bool(const std::string&)>& isDirectory,
              const Gtk4Keyboard& keyboard = {});

}  // namespace ToolkitNavigator

}  // namespace wayrune
