#pragma once

#include <functional>
#include <map>

#include "PanelBridge/Host/WorkspaceEventSource.hpp"
#include "WayruneApp/Coordinator/CoordinatorWorkspace.hpp"

namespace wayrune {

// The production workspace of the coordinator, over the dialog bridge's `Workspace`
// (running applications, the frontmost one, activations). Links go to the desktop's opener
// (`xdg-open`) with a fixed argument vector and no shell. Whether this application is
// active is asked of `isActive` when given (the application shell knows its windows),
// else read from the frontmost application's process.
class SystemCoordinatorWorkspace final : public CoordinatorWorkspace {
public:
    // `workspace` must outlive this object.
    explicit SystemCoordinatorWorkspace(Workspace& workspace, std::function<bool()> isActive = {});
    ~SystemCoordinatorWorkspace() override;

    std::optional<std::string> frontmostBundleID() override;
    bool isApplicationRunning(std::string_view bundleID) override;
    bool isThisApplicationActive() override;
    std::int32_t thisProcessID() override;
    Token addActivationObserver(ActivationListener listener) override;
    void removeActivationObserver(Token token) override;
    // Waits briefly for the opener: an exit status of 0, or an opener still running (it
    // stays in the foreground with the mail program), counts as taken.
    bool openURL(const std::string& url) override;
    std::string systemVersion() override;

private:
    Workspace& workspace;
    std::function<bool()> isActive;
    std::map<Token, Workspace::Token> observers;
    Token next = 1;
};

}  // namespace wayrune
