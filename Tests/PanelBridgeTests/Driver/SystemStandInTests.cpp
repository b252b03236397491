#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

TEST(SystemPanelAXDriverTest, ReportsTheMissingInterfaceHonestly) {
    SystemPanelAXDriver driver(fs::temp_directory_path() / "wayrune-no-preferences");
    const auto self = static_cast<std::int32_t>(getpid());
    EXPECT_FALSE(driver.isProcessTrusted());
    EXPECT_FALSE(driver.promptForTrust());
    EXPECT_TRUE(driver.processExists(self));
    EXPECT_EQ(driver.windows(self), std::nullopt);  // alive, but its windows cannot be read
    EXPECT_EQ(driver.windows(999'999'999), std::vector<AXNodeRef>{});
    EXPECT_FALSE(driver.observe(self));
    EXPECT_TRUE(driver.observedProcesses().empty());
    EXPECT_FALSE(driver.postKeyEvents(5, 0x120000));
    EXPECT_FALSE(driver.frontmostProcess());
    EXPECT_TRUE(std::isnan(driver.secondsSinceLastMouseUp()));
    EXPECT_FALSE(driver.mainDisplayHeight());
    EXPECT_FALSE(driver.installKeyDownMonitors([](std::uint16_t, std::uint64_t) {}));
    EXPECT_EQ(driver.attributes(AXNodeRef::element(1)), AXNodeAttributes{});
}

TEST(SystemPanelAXDriverTest, ReadsPreferenceFilesForReal) {
    const auto root = fs::temp_directory_path() / "wayrune-system-preferences";
    fs::remove_all(root);
    fs::create_directories(root / "recent");
    const auto recent = (root / "recent").string();
    ASSERT_TRUE(writePropertyListFile(
        (root / "com.example.host.plist").string(),
        {PropertyListValue::Dictionary{{"NSNavLastRootDirectory", {recent}}}}));
    ASSERT_TRUE(
        writePropertyListFile((root / ".GlobalPreferences.plist").string(),
                              {PropertyListValue::Dictionary{{"Other", {std::string("x")}}}}));
    SystemPanelAXDriver driver(root.string());
    EXPECT_EQ(driver.preferenceValue("com.example.host", "NSNavLastRootDirectory"),
              PropertyListValue{recent});
    EXPECT_EQ(driver.preferenceValue(PanelAXDriver::anyApplicationDomain, "Other"),
              PropertyListValue{std::string("x")});
    EXPECT_EQ(driver.preferenceValue("../com.example.host", "NSNavLastRootDirectory"),
              std::nullopt);
    EXPECT_EQ(driver.recentNavDirectories("com.example.host"), std::vector<std::string>{recent});
    fs::remove_all(root);
}

TEST(SystemWorkspaceTest, ListsProcessesButNoHosts) {
    SystemWorkspace workspace;
    const auto apps = workspace.runningApplications();
    const auto self =
        std::find_if(apps.begin(), apps.end(), [](const auto& app) { return app.pid == getpid(); });
    ASSERT_NE(self, apps.end());
    // This test program itself: its executable, and its command name (the start of the
    // executable's name).
    ASSERT_EQ(self->executablePath, fs::read_symlink("/proc/self/exe").string());
    ASSERT_TRUE(self->localizedName && !self->localizedName->empty());
    EXPECT_TRUE(
        fs::path(*self->executablePath).filename().string().starts_with(*self->localizedName))
        << *self->localizedName;
    EXPECT_EQ(self->activationPolicy, ActivationPolicy::prohibited);
    EXPECT_FALSE(workspace.frontmostApplication());

    NSWorkspaceEventSource source(workspace);
    HostAppTracker tracker;
    source.start(tracker, [] {});
    EXPECT_FALSE(tracker.lastHostApp);
    EXPECT_TRUE(tracker.knownApps.empty());
    source.stop();
}

}  // namespace
}  // namespace wayrune
