#pragma once

#include <memory>

#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"
#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"
#include "FloatingHUD/Qt/QtHUDScreens.hpp"
#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"
#include "FloatingHUD/Qt/QtHUDWindows.hpp"

namespace wayrune {

// The floating bar on Qt: the controller with the Qt windows, text measurement, screens
// and key monitors it runs on. Needs a QApplication; main thread only.
class QtFloatingHUD {
public:
    explicit QtFloatingHUD(MainLoop& loop, const FileSystemProbe& probe = systemFileSystemProbe());

    // Does ahead what the first show of the process would otherwise wait for: makes the
    // windows and their native windows, loads the fonts and the theme icons, and paints a
    // sample row once, off screen. Call once, soon after start; nothing is shown.
    void prepare();

    DockedFloatingHUDController& controller() { return *controller_; }
    QtHUDWindowSystem& windows() { return windows_; }
    QtHUDKeyMonitors& keys() { return keys_; }

private:
    const FileSystemProbe& probe_;
    QtHUDWindowSystem windows_;
    QtHUDTextMeasurer measurer_;
    QtHUDScreens screens_;
    QtHUDKeyMonitors keys_;
    std::unique_ptr<DockedFloatingHUDController> controller_;
};

}  // namespace wayrune
