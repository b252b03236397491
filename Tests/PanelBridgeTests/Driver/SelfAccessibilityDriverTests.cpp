#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

// The recorded dialog shows this folder; the jump goes one folder up.
const std::string recordedFolder = "/tmp/wayrune-run/home/w/x";
const std::string target = "/tmp/wayrune-run/home/w";
const auto selfPID = static_cast<std::int32_t>(getpid());

// This process's own demonstration dialog, as an in-process source gives it: Qt's Save
// dialog with its accept button relabelled, stating its mode.
std::unique_ptr<FakeAtspiSource> demonstrationDialog() {
    auto tree = FakeAtspiSource::readTree(std::string(WAYRUNE_RECORDED_TREES) + "/qt-save.json");
    tree["pid"] = selfPID;
    tree["children"][0]["attributes"] = {{"accept-mode", "save"}};
    auto source = std::make_unique<FakeAtspiSource>();
    source->addApplication(tree);
    source->setName(source->find("push button", "Save"), "Demo Only");
    return source;
}

SystemPanelAXDriver::Options driverOptions() {
    SystemPanelAXDriver::Options options;
    options.preferencesFolder = (fs::temp_directory_path() / "wayrune-no-preferences").string();
    options.trusted = [] { return true; };
    options.pumpEvents = false;
    return options;
}

struct SelfFixture : ::testing::Test {
    VirtualClock clock{1'800'000'000};
    VirtualLoop loop{clock};
    FakeAtspiSource* self = nullptr;
    std::shared_ptr<SystemPanelAXDriver> driver;
    std::unique_ptr<AXPanelBridge> bridge;
    std::vector<PanelEvent> events;

    void SetUp() override {
        std::error_code error;
        fs::create_directories(recordedFolder, error);
        auto source = demonstrationDialog();
        self = source.get();
        // No accessibility bus at all: this process is read in-process only.
        driver = std::make_shared<SystemPanelAXDriver>(loop, nullptr, nullptr, driverOptions(),
                                                       std::move(source));
        AXPanelBridgeOptions options;
        options.worker = std::make_shared<InlineWorkerExecutor>();
        bridge = std::make_unique<AXPanelBridge>(loop, clock, driver, nullptr, options);
        bridge->setEventHandler([this](const PanelEvent& event) { events.push_back(event); });
        bridge->start();
        loop.advance(0.3);
    }
    void TearDown() override {
        bridge.reset();
        loop.runUntilIdle();
    }

    std::vector<PanelEvent::Appeared> appeared() const {
        std::vector<PanelEvent::Appeared> found;
        for (const auto& event : events) {
            if (const auto* payload = event.get<PanelEvent::Appeared>())
                found.push_back(*payload);
        }
        return found;
    }
};

TEST_F(SelfFixture, FollowsTheOwnDemonstrationDialogWhileTheFlagIsRaised) {
    // The program's own dialogs are not watched until the demonstration raises the flag.
    EXPECT_TRUE(appeared().empty());
    bridge->setSelfDemoPanelActive(true);
    loop.advance(0.5);
    const auto found = appeared();
    ASSERT_EQ(found.size(), 1u);
    const auto& panel = found.front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, recordedFolder);
    EXPECT_EQ(panel.initialFilename, "report.txt");
    EXPECT_EQ(panel.host.pid, selfPID);

    // A chip click: the virtual sheet, then Qt's navigation through the in-process source.
    const auto name = self->find("text");
    const auto accept = self->find("push button", "Demo Only");
    auto run = spawn(loop, bridge->jump(panel.id, target, true));
    bool navigated = false;
    for (int step = 0; step < 100 && !run.isDone(); ++step) {
        loop.advance(0.05);
        const auto& done = self->performed;
        if (!navigated &&
            std::find(done.begin(), done.end(), "Press #" + std::to_string(accept)) != done.end()) {
            // Qt goes to the folder the name field holds and shows it in "Look in".
            navigated = true;
            self->setName(self->find("combo box", recordedFolder), target);
        }
    }
    ASSERT_TRUE(run.isDone());
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr);
    EXPECT_EQ(succeeded->directory, target);
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(self->text(name)->text, "report.txt");
    ASSERT_GE(self->performed.size(), 2u);
    EXPECT_EQ(self->performed[0], "set #" + std::to_string(name) + " " + target + "/");
    EXPECT_EQ(self->performed[1], "Press #" + std::to_string(accept));
}

TEST(SelfAccessibilityDriver, WithoutAnInProcessSourceTheOwnProcessIsNeverRead) {
    VirtualLoop loop;
    auto bus = demonstrationDialog();  // the bus's view of this process: never to be asked
    auto* asked = bus.get();
    SystemPanelAXDriver driver(loop, std::move(bus), nullptr, driverOptions());
    EXPECT_FALSE(driver.applicationElement(selfPID));
    EXPECT_FALSE(driver.observe(selfPID));
    const auto reads = asked->reads();
    EXPECT_FALSE(driver.windows(selfPID).value_or(std::vector<AXNodeRef>{}).size());
    EXPECT_EQ(asked->reads(), reads);
}

}  // namespace
}  // namespace wayrune
