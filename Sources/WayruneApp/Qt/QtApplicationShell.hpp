#pragma once

#include "WayruneApp/Delegate/ShellSeams.hpp"

namespace wayrune {

// The application object's part in the delegate's work: the tray icon, the About box and
// the end of the event loop. Where the desktop has no tray it says so once on standard
// error and the application runs on without a status item.
class QtApplicationShell final : public ApplicationShell {
public:
    std::unique_ptr<StatusItemView> makeStatusItem(const ShellActions& actions) override;
    void activate() override;
    void showAbout(const AboutPanelContent& content) override;
    void terminate() override;

    // The line written when there is no tray.
    static const char* noTrayMessage();
};

}  // namespace wayrune
