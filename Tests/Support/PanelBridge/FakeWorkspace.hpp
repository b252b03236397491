#pragma once

#include <map>

#include "PanelBridge/Host/WorkspaceEventSource.hpp"
#include "Support/PanelBridge/AXWorld.hpp"

namespace wayrune {

// The workspace of an `AXWorld`: its processes are the running applications, its
// frontmost process the frontmost application, and its launches, activations and
// terminations arrive as notifications, later, on the world's loop.
class FakeWorkspace final : public Workspace {
public:
    explicit FakeWorkspace(AXWorld& world);
    ~FakeWorkspace() override;

    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> frontmostApplication() override;
    Token addObserver(Event event, Listener listener) override;
    void removeObserver(Token token) override;

    std::size_t observerCount() const { return listeners.size(); }
    // The application record of a world process.
    std::optional<RunningApplication> application(std::int32_t pid) const;

private:
    AXWorld& world;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::map<Token, std::pair<Event, Listener>> listeners;
    Token next = 1;
};

}  // namespace wayrune
