#pragma once

#include <filesystem>

#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune::DesktopSession {

// Whether the toolkit can show anything: a platform chosen that needs no display
// ("offscreen", "minimal", ...), or an X11 or Wayland display to connect to.
bool isAvailable(const Environment& environment);

// What to tell a user who started the application without a desktop session.
const char* missingMessage();

// Whether `executable` lies inside `buildTree` (a program run from where it was built,
// which must never register itself to start at login).
bool isInsideFolder(const std::filesystem::path& executable,
                    const std::filesystem::path& buildTree);

// This process's executable, resolved; empty when the system cannot tell.
std::filesystem::path currentExecutable();

}  // namespace wayrune::DesktopSession
