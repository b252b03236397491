#include <memory>
#include <utility>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"

namespace wayrune {

namespace {

// The workspace event source over the system workspace, owning both.
class SystemWorkspaceEventSource final : public WorkspaceEventSource {
public:
    explicit SystemWorkspaceEventSource(MainLoop& loop) : workspace(loop) {}
    void start(HostAppTracker& tracker, std::function<void()> onChange) override {
        source.start(tracker, std::move(onChange));
    }
    void seed(HostAppTracker& tracker) override { source.seed(tracker); }
    void stop() override { source.stop(); }

private:
    SystemWorkspace workspace;
    NSWorkspaceEventSource source{workspace};
};

}  // namespace

AXPanelBridge::AXPanelBridge(MainLoop& loop, const WallClock& clock, AXPanelBridgeOptions options,
                             std::unique_ptr<AtspiSource> selfAccessibility)
    : AXPanelBridge(loop, clock,
                    std::make_shared<SystemPanelAXDriver>(loop, std::move(selfAccessibility)),
                    std::make_unique<SystemWorkspaceEventSource>(loop), std::move(options)) {}

}  // namespace wayrune
