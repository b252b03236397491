// The program's container on the real desktop: the services it builds for the running
// program see the session, as the unit tests of the container cannot (they run without
// one).

#include <gtest/gtest.h>

#include "DesktopFixture.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "WayruneApp/Container/AppDependencies.hpp"

namespace wayrune::desktoptest {
namespace {

// Without the session's display the workspace reports no front application, and the
// coordinator then never shows the bar nor allows an automatic jump.
TEST(DesktopContainer, WorkspaceReportsTheFrontApplicationOfTheSession) {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    auto dependencies = AppDependencies::makeDefault(loop);
    ASSERT_NE(dynamic_cast<SystemWorkspace*>(dependencies.workspace.get()), nullptr);

    Fixture zenity({"zenity", "--info", "--title", "Front window", "--text", "front"});
    std::optional<std::int32_t> front;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        front = dependencies.frontmostPID();
        if (front == zenity.processID())
            break;
        loop.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(front, zenity.processID());
    const auto app = dependencies.workspace->frontmostApplication();
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->activationPolicy, ActivationPolicy::regular);
    dependencies = {};
    loop.runUntilIdle();
}

}  // namespace
}  // namespace wayrune::desktoptest
