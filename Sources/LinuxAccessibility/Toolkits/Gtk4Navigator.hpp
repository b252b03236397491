#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"

namespace wayrune {

// The keys GTK 4's navigator types with. GTK 4 takes no folder through the accessibility
// bus (a path set into its field and activated leaves the dialog where it is), so it is
// driven as its users drive it, through the keyboard. Each key returns false when it
// could not be posted (no XTest, another window in front).
struct Gtk4Keyboard {
    std::function<bool()> selectAll;     // Control+A
    std::function<bool()> showLocation;  // Control+L
    std::function<bool(const std::string&)> type;
    std::function<bool()> deleteBackward;  // BackSpace: the selection, if any
    std::function<bool()> confirm;         // Return
    // Gives the dialog's process the time to take in what was sent.
    std::function<void(double seconds)> wait;
    // How many different characters beyond ASCII `type` can send before the dialog must
    // have read them (those the keyboard map lacks borrow key codes, which are few); the
    // text is typed in pieces of at most that many. Zero: no limit.
    std::size_t distinctCharactersInFlight = 0;

    bool isComplete() const {
        return selectAll && showLocation && type && deleteBackward && confirm && wait;
    }
};

// Brings a GTK 4 file chooser to a folder with real keys: Save types the folder with a
// trailing slash over the name (a folder that is gone would otherwise be saved as a file),
// Open types it without one into the location entry Control+L shows. Before Return, the
// text must read exactly what was typed: GTK completes a folder's only entry inline, as a
// selection, and Return would then accept that file; the completion is deleted first, and
// any other text (a key lost, a key of the user's) calls the jump off without Return.
namespace Gtk4Navigator {

bool canNavigate(const RecognisedDialog& dialog);

// `folder`: an absolute path without a trailing slash that is a directory. False when
// refused or when the dialog did not take the path; nothing is confirmed then.
bool navigate(AtspiSource& source, const RecognisedDialog& dialog, const std::string& folder,
              const Gtk4Keyboard& keyboard);

}  // namespace Gtk4Navigator

}  // namespace wayrune
