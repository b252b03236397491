#include <gtest/gtest.h>

#include "PanelBridge/Host/HostAppTracker.hpp"
#include "PanelBridge/Host/WorkspaceEventSource.hpp"
#include "PanelBridge/PanelBridgeModule.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakeWorkspace.hpp"

namespace wayrune {
namespace {

const std::string service(PanelBridgeModule::panelServiceBundleID);

struct NameCase {
    const char* name;
    const char* serviceName;
    std::optional<std::string> expected;
};

class ExtractHostNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExtractHostNameTest, Extracts) {
    EXPECT_EQ(HostAppTracker::extractHostName(GetParam().serviceName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ServiceNames, ExtractHostNameTest,
    ::testing::Values(NameCase{"AtTheEnd", "Open and Save Panel Service (Safari)", "Safari"},
                      NameCase{"Nested", "Panel (Editor (Beta))", "Editor (Beta)"},
                      NameCase{"FullWidth", "打开和存储面板服务（微信）", "微信"},
                      NameCase{"NotAtTheEnd", "Panel (Safari) helper", "Safari"},
                      NameCase{"EmptyAtTheEndNoFallback", "Panel (Mail) ()", std::nullopt},
                      NameCase{"NoBrackets", "Panel Service", std::nullopt},
                      NameCase{"Blank", "  \n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class HostAppTrackerTest : public ::testing::Test {
protected:
    AppBundle bundle{nlohmann::json{{"CFBundleDisplayName", "Wayrune Preview"}}};
    HostAppTracker tracker{bundle, 4242};
    std::vector<std::optional<HostAppInfo>> hostChanges;
    std::vector<std::string> calls;

    void SetUp() override {
        tracker.onHostChanged = [&](const auto& host) { hostChanges.push_back(host); };
        tracker.onServiceLaunched = [&](std::int32_t pid) {
            calls.push_back("launched " + std::to_string(pid));
        };
        tracker.onServiceTerminated = [&](std::int32_t pid) {
            calls.push_back("service ended " + std::to_string(pid));
        };
        tracker.onProcessTerminated = [&](std::int32_t pid) {
            calls.push_back("ended " + std::to_string(pid));
        };
    }
};

TEST_F(HostAppTrackerTest, ActivationTracksHostsOnceAndIgnoresSystemAndSelf) {
    tracker.handleActivation("com.example.editor", "Editor", 10, true);
    tracker.handleActivation("com.example.editor", "Editor", 10, true);
    EXPECT_EQ(hostChanges.size(), 1u);
    for (const auto* id : {"com.wayrune.app", "com.wayrune.app.sandbox", "com.apple.dock",
                           "com.apple.quicklook.ui"}) {
        tracker.handleActivation(std::string(id), "X", 11, true);
    }
    tracker.handleActivation("com.example.agent", "Agent", 12, false);
    tracker.handleActivation(std::nullopt, "Nameless", 13, true);
    EXPECT_EQ(tracker.lastHostApp, (HostAppInfo{"com.example.editor", "Editor", 10}));
    EXPECT_EQ(HostAppTracker::ignoredBundleIDs().size(), 21u);

    tracker.handleActivation(service, std::nullopt, 20, true);
    EXPECT_EQ(tracker.servicePIDs, (std::map<std::int32_t, std::string>{{20, ""}}));
    tracker.registerService(20, "Panel (Editor)");  // a known service is renamed, not relaunched
    EXPECT_EQ(calls, std::vector<std::string>{"launched 20"});
}

TEST_F(HostAppTrackerTest, TerminationsReportWhatEnded) {
    tracker.handleActivation("com.example.editor", "Editor", 10, true);
    tracker.registerService(20, "Panel");
    calls.clear();
    tracker.handleTermination(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"service ended 20", "ended 20"}));
    EXPECT_EQ(hostChanges.size(), 1u);
    tracker.handleTermination(10);
    EXPECT_EQ(hostChanges.back(), std::nullopt);
    EXPECT_EQ(calls.back(), "ended 10");
    EXPECT_TRUE(tracker.knownApps.empty());
}

TEST_F(HostAppTrackerTest, ServiceHostIsFoundByNameWithoutGuessing) {
    tracker.knownApps[30] = {"com.example.mail", "Mail", 30};
    tracker.knownApps[31] = {"com.example.other-mail", "Mail", 31};
    tracker.handleActivation("com.example.editor", "Editor", 10, true);
    tracker.registerService(20, "Panel (Mail)");
    EXPECT_EQ(tracker.hostForServicePID(20), std::nullopt);  // two called Mail, no fallback
    tracker.handleActivation("com.example.mail", "Mail", 30, true);
    EXPECT_EQ(tracker.hostForServicePID(20), (HostAppInfo{"com.example.mail", "Mail", 30}));

    tracker.registerService(21, "Panel (Notes (Mail))");  // nested: the inner name
    EXPECT_EQ(tracker.hostForServicePID(21)->pid, 30);
    tracker.registerService(22, "Panel");
    EXPECT_EQ(tracker.hostForServicePID(22), tracker.lastHostApp);
    EXPECT_EQ(tracker.hostForServicePID(99), tracker.lastHostApp);

    tracker.isSelfDemoPanelActive = true;
    tracker.registerService(23, "Panel (Wayrune Preview)");
    const auto self = HostAppInfo{"com.wayrune.app", "Wayrune Preview", 4242};
    EXPECT_EQ(tracker.hostForServicePID(23), self);
    EXPECT_EQ(tracker.hostForPID(4242), self);
    EXPECT_EQ(tracker.hostForPID(30)->bundleID, "com.example.mail");
    EXPECT_EQ(tracker.hostForPID(77), std::nullopt);
}

TEST(WorkspaceIdentityTest, EligibilityAndIdentifiers) {
    using P = ActivationPolicy;
    EXPECT_TRUE(NSWorkspaceEventSource::canHostPanels(P::regular, std::nullopt));
    EXPECT_TRUE(NSWorkspaceEventSource::canHostPanels(P::accessory, "/Applications/Clip.app"));
    EXPECT_FALSE(NSWorkspaceEventSource::canHostPanels(
        P::accessory, "/Applications/Big.app/Contents/Helpers/Tool.app"));
    EXPECT_FALSE(
        NSWorkspaceEventSource::canHostPanels(P::accessory, "/System/Library/CoreServices/X.app"));
    EXPECT_FALSE(NSWorkspaceEventSource::canHostPanels(P::accessory, "/usr/bin/tool"));
    EXPECT_FALSE(NSWorkspaceEventSource::canHostPanels(P::prohibited, "/Applications/Clip.app"));

    EXPECT_EQ(NSWorkspaceEventSource::identifier("com.example.x", "/opt/x"), "com.example.x");
    EXPECT_EQ(NSWorkspaceEventSource::identifier("", "/opt/tools/bin/editor"),
              "local.executable.49e53e9a7a74068ed099c0f0d537fbf6");
    EXPECT_EQ(NSWorkspaceEventSource::identifier(std::nullopt, "/opt/tools/./bin//editor"),
              "local.executable.49e53e9a7a74068ed099c0f0d537fbf6");
    EXPECT_EQ(NSWorkspaceEventSource::identifier(std::nullopt, std::nullopt), std::nullopt);
}

TEST(WorkspaceEventSourceTest, SeedsThenFollowsTheWorkspaceUntilStopped) {
    VirtualLoop loop;
    AXWorld world(loop);
    const auto editor = world.launch("com.example.editor", "Editor");
    const auto panel = world.launch(service, "Panel (Editor)", {.regular = false});
    world.launch("com.example.tool", "",
                 {.regular = false, .executablePath = "/opt/tools/bin/editor"});
    const auto clip = world.launch("", "Clip",
                                   {.regular = false,
                                    .accessory = true,
                                    .bundlePath = "/Applications/Clip.app",
                                    .executablePath = "/opt/tools/bin/editor"});
    world.activate(editor);
    FakeWorkspace workspace(world);
    NSWorkspaceEventSource source(workspace);
    HostAppTracker tracker;
    int changes = 0;
    source.start(tracker, [&] { ++changes; });

    EXPECT_EQ(tracker.servicePIDs,
              (std::map<std::int32_t, std::string>{{panel, "Panel (Editor)"}}));
    EXPECT_EQ(tracker.lastHostApp, (HostAppInfo{"com.example.editor", "Editor", editor}));
    EXPECT_EQ(tracker.knownApps.size(), 2u);  // the editor and the accessory with its bundle
    EXPECT_EQ(tracker.knownApps.at(clip).bundleID,
              "local.executable.49e53e9a7a74068ed099c0f0d537fbf6");

    const auto mail = world.launch("com.example.mail", "Mail");
    loop.runUntilIdle();
    EXPECT_TRUE(tracker.knownApps.contains(mail));
    EXPECT_EQ(tracker.lastHostApp->pid, editor);  // a launch never changes the host
    world.activate(mail);
    loop.runUntilIdle();
    EXPECT_EQ(tracker.lastHostApp->pid, mail);
    world.terminate(mail);
    loop.runUntilIdle();
    EXPECT_EQ(tracker.lastHostApp, std::nullopt);
    EXPECT_EQ(changes, 3);

    source.stop();
    EXPECT_EQ(workspace.observerCount(), 0u);
    world.activate(editor);
    loop.runUntilIdle();
    EXPECT_EQ(tracker.lastHostApp, std::nullopt);
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace wayrune
