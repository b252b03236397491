#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DesktopWindows.hpp"

namespace wayrune::programtest {

// Whether a system tray manager holds the screen's tray selection (_NET_SYSTEM_TRAY_S0),
// as an XEmbed panel does once it is up.
bool systemTrayIsManaged();

// The first viewable window of process `pid` (_NET_WM_PID) that sits inside a window of
// process `hostPID`, as a tray icon sits in its panel; on screen, top-left origin.
std::optional<desktoptest::ScreenRect> windowOfInside(std::int32_t pid, std::int32_t hostPID);

// A managed window's title and WM_CLASS (instance and class names).
struct WindowClass {
    std::string title;
    std::string instanceName;
    std::string className;
};

// The managed windows of the process (_NET_CLIENT_LIST, _NET_WM_PID) with their classes.
std::vector<WindowClass> windowClassesOf(std::int32_t pid);

}  // namespace wayrune::programtest
