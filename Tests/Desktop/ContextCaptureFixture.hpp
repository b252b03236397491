#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "DesktopFixture.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "WayruneApp/Container/ContextAccessibility.hpp"

namespace wayrune::desktoptest {

// The context providers as the application wires them: over the bridge's own driver and
// its bus (`contextAccessibility`), a capture running on a thread of its own as the
// application's worker runs it, while the test's thread runs the loop that owns the bus.
struct ContextCaptureFixture : DesktopFixture {
    std::unique_ptr<CompositeContextProvider> providers;
    std::unique_ptr<SystemWorkspace> workspace;

    void SetUp() override {
        DesktopFixture::SetUp();
        if (HasFatalFailure())
            return;
        providers = std::make_unique<CompositeContextProvider>(
            std::make_shared<const WeChatOCRProvider>(),
            contextAccessibility(loop, bridge->driver()));
        workspace = std::make_unique<SystemWorkspace>(loop);
    }

    void TearDown() override {
        workspace.reset();
        providers.reset();
        DesktopFixture::TearDown();
    }

    // One capture for `host`; fails the test when it takes longer than `seconds` (it is
    // still waited for, since the capture reads this thread's loop).
    std::optional<ContextSnapshot> capture(const HostAppInfo& host, double seconds = 3.0) {
        std::optional<ContextSnapshot> result;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            result = providers->captureContext(host, AppSettings{}, CancelToken{});
            done = true;
        });
        const auto finished = [&] { return done.load(); };
        if (!waitFor(seconds, finished)) {
            ADD_FAILURE() << "the capture took longer than " << seconds << " s";
            waitFor(60.0, finished);
        }
        worker.join();
        return result;
    }

    // The application in front, as the workspace names it.
    std::optional<HostAppInfo> frontmostHost() {
        const auto front = workspace->frontmostApplication();
        if (!front)
            return std::nullopt;
        return HostAppInfo{front->bundleID.value_or(""), front->localizedName.value_or(""),
                           front->pid};
    }

    // The name of the process's active window on the bus; empty when none is active.
    std::string activeFrameTitle(std::int32_t pid) {
        for (const auto app : testBus.applications()) {
            if (testBus.processOf(app) != pid)
                continue;
            const auto count = testBus.childCount(app);
            for (std::int32_t i = 0; i < count; ++i) {
                const auto window = testBus.childAt(app, i);
                if (window && testBus.states(window).has(AccessibleState::active))
                    return testBus.name(window);
            }
        }
        return {};
    }

    // Waits until the process's active window is titled with `start` and the workspace has
    // the process in front.
    bool waitForActiveFrame(std::int32_t pid, const std::string& start, double seconds) {
        return waitFor(seconds, [&] {
            if (!activeFrameTitle(pid).starts_with(start))
                return false;
            const auto front = workspace->frontmostApplication();
            return front && front->pid == pid;
        });
    }
};

}  // namespace wayrune::desktoptest
