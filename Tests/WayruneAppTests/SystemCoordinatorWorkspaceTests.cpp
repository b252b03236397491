// The production workspace of the coordinator over the dialog bridge's workspace.

#include <gtest/gtest.h>

#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakeWorkspace.hpp"
#include "WayruneApp/Coordinator/SystemCoordinatorWorkspace.hpp"

namespace wayrune {
namespace {

struct SystemCoordinatorWorkspaceTest : ::testing::Test {
    VirtualLoop loop;
    AXWorld world{loop};
    FakeWorkspace workspace{world};
    std::int32_t chrome = world.launch("com.google.Chrome", "Google Chrome");
};

TEST_F(SystemCoordinatorWorkspaceTest, ReadsTheFrontmostAndRunningApplications) {
    SystemCoordinatorWorkspace desktop(workspace);
    world.activate(chrome);
    EXPECT_EQ(desktop.frontmostBundleID(), "com.google.Chrome");
    EXPECT_TRUE(desktop.isApplicationRunning("com.google.Chrome"));
    EXPECT_FALSE(desktop.isApplicationRunning("com.tencent.xinWeChat"));
    EXPECT_FALSE(desktop.isThisApplicationActive());
    EXPECT_GT(desktop.thisProcessID(), 0);
    EXPECT_FALSE(desktop.systemVersion().empty());
}

TEST_F(SystemCoordinatorWorkspaceTest, ForwardsActivationsUntilTheObserverIsRemoved) {
    SystemCoordinatorWorkspace desktop(workspace);
    std::vector<std::pair<std::optional<std::int32_t>, std::optional<std::string>>> seen;
    const auto token = desktop.addActivationObserver(
        [&](std::optional<std::int32_t> pid, std::optional<std::string> bundleID) {
            seen.emplace_back(pid, bundleID);
        });
    world.activate(chrome);
    loop.runUntilIdle();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].first, chrome);
    EXPECT_EQ(seen[0].second, "com.google.Chrome");

    desktop.removeActivationObserver(token);
    EXPECT_EQ(workspace.observerCount(), 0U);
    world.deactivateAll();
    world.activate(chrome);
    loop.runUntilIdle();
    EXPECT_EQ(seen.size(), 1U);
}

TEST_F(SystemCoordinatorWorkspaceTest, TheShellCanTellWhetherThisApplicationIsActive) {
    bool active = true;
    SystemCoordinatorWorkspace desktop(workspace, [&] { return active; });
    EXPECT_TRUE(desktop.isThisApplicationActive());
    active = false;
    EXPECT_FALSE(desktop.isThisApplicationActive());
}

}  // namespace
}  // namespace wayrune
