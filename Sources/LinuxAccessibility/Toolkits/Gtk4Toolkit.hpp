#pragma once

#include <string>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// What sets GTK 4's accessible objects apart from those of GTK 3 and Qt (measured with
// GTK 4.8): no object ever reports SHOWING, a window never reports ACTIVE (only the event
// says so), there is no Collection interface, and positions are relative to the window,
// since GTK 4 does not know where its windows are on the screen.
namespace Gtk4Toolkit {

// Whether the application is drawn by GTK 4 or later.
bool isGtk4(AtspiSource& source, AtspiNode application);

// Whether an object of a GTK 4 application is on screen: visible and, where it has a
// position at all, with an area. GTK 4 keeps the pages of a stack that are not shown,
// and path buttons scrolled out of the bar, visible but without a size.
bool isShown(AtspiSource& source, AtspiNode node, const AccessibleStates& states);

// The first shown descendant of `root` (the root excluded) that has all of `required`
// and, when `role` is not empty, that role; 0 when none within `limit` objects.
AtspiNode findShown(AtspiSource& source, AtspiNode root, AccessibleStates required,
                    const std::string& role = {}, std::int32_t limit = 600);

}  // namespace Gtk4Toolkit

}  // namespace wayrune
