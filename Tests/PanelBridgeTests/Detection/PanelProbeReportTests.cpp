#include <algorithm>

#include "PanelBridgeTests/BridgeFixture.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::bridgetest {
namespace {

using ProbeTest = BridgeFixture;

TEST_F(ProbeTest, FindsNothingWhenNothingIsKnown) {
    world.deactivateAll();
    makeBridge({}, false);
    EXPECT_TRUE(bridge->probePanels().empty());
}

TEST_F(ProbeTest, ReportsTheServiceViewOfAMirroredDialogWithoutTrackingOrEmitting) {
    const auto service = launchService();
    const auto window = documentWindow(editor);
    dialog(service, {.folder = folders.path("Start"), .filename = "notes.txt"});
    dialog(editor, {.folder = folders.path("Start"),
                    .filename = "notes.txt",
                    .frame = {201, 102, 800, 500},
                    .sheetOf = window});
    makeBridge();  // not started: the probe asks the workspace itself

    const auto reports = bridge->probePanels();
    ASSERT_EQ(reports.size(), 1u);
    const auto& r = reports.front();
    EXPECT_EQ(r.pid, service);
    EXPECT_TRUE(r.isPanelService);
    EXPECT_EQ(r.processName, "Open and Save Panel Service (Editor)");
    EXPECT_EQ(r.role, "AXWindow");
    EXPECT_EQ(r.title, "Save");
    EXPECT_EQ(r.action, PanelActionType::save);
    EXPECT_TRUE(r.isFilePanel);
    EXPECT_FALSE(r.isSheet);
    EXPECT_EQ(r.frame, (PanelRect{200, 480, 800, 500}));
    EXPECT_EQ(r.currentDirectory, folders.path("Start"));
    EXPECT_EQ(r.filename, "notes.txt");
    EXPECT_EQ(r.buttons, (std::vector<std::string>{"Cancel", "Save"}));
    EXPECT_GT(r.saveScore, r.openScore);
    EXPECT_FALSE(r.reasons.empty());
    EXPECT_GT(r.nodesVisited, 0);

    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(bridge->activePanels().empty());
    EXPECT_EQ(world.observerCount(), 0u);
}

TEST(PanelProbeReportJSON, WritesOptionalTextsOnlyWhenPresentAndRequiresTheRest) {
    PanelProbeReport report;
    report.pid = 42;
    report.processName = "Editor";
    report.action = PanelActionType::open;
    report.frame = PanelRect{1, 2, 3, 4};
    report.filename = "notes.txt";
    report.buttons = {"Cancel", "Open"};
    report.reasons = {"open button"};
    report.scanMilliseconds = 12.35;

    const auto json = report.toJSON();
    EXPECT_FALSE(json.contains("currentDirectory"));
    EXPECT_FALSE(json.contains("pathPopUpValue"));
    EXPECT_EQ(json.at("action"), "open");
    EXPECT_EQ(json.at("frame").at("height"), 4);
    EXPECT_EQ(PanelProbeReport::fromJSON(json), report);

    auto missing = json;
    missing.erase("saveScore");
    EXPECT_THROW(PanelProbeReport::fromJSON(missing), WayruneError);
}

TEST(PanelProbeReportJSON, ScanTimeInMillisecondsWithTwoDecimals) {
    EXPECT_DOUBLE_EQ(PanelProbeReport::milliseconds(0.0123456), 12.35);
    EXPECT_DOUBLE_EQ(PanelProbeReport::milliseconds(0), 0);
}

}  // namespace
}  // namespace wayrune::bridgetest
