#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>

#include <unistd.h>

#include <memory>
#include <optional>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "QtTestApplication.hpp"
#include "SettingsUI/Qt/Pages/QtSampleSavePanel.hpp"
#include "Support/Core/TempFolder.hpp"
#include "WayruneApp/Qt/Accessibility/QtAccessibilitySource.hpp"
#include "WayruneApp/Qt/QtMainLoop.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune::test {
namespace {

// A name the user typed, with a character outside the Basic Multilingual Plane: the bus
// counts it as one character, Qt as two UTF-16 units.
const QString typedName = QString::fromUtf8("Quarterly \xF0\x9F\x98\x80 draft.pdf");

// The onboarding's demonstration dialog, open in `start` with a name typed, in front.
struct DemonstrationDialog {
    QtSampleSavePanel panel;
    bool closed = false;

    explicit DemonstrationDialog(const std::filesystem::path& start) {
        panel.present(SampleSaveDialogTexts::current(), [this] { closed = true; });
        dialog()->setDirectory(QString::fromStdString(start.string()));
        nameField()->setText(typedName);
        dialog()->activateWindow();
    }
    ~DemonstrationDialog() { panel.cancel(); }

    QFileDialog* dialog() const { return panel.dialog(); }
    QLineEdit* nameField() const {
        return dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
};

// The real bridge on the real driver, with no accessibility bus and no X11 session: the
// application's own dialog is read through the in-process source alone.
struct InProcessBridge {
    QtMainLoop loop;
    SystemWallClock clock;
    std::shared_ptr<SystemPanelAXDriver> driver;
    std::unique_ptr<AXPanelBridge> bridge;
    std::vector<PanelEvent> events;

    explicit InProcessBridge(const std::filesystem::path& preferences) {
        SystemPanelAXDriver::Options options;
        options.preferencesFolder = preferences.string();
        options.trusted = [] { return true; };
        driver = std::make_shared<SystemPanelAXDriver>(loop, nullptr, nullptr, options,
                                                       std::make_unique<QtAccessibilitySource>());
        AXPanelBridgeOptions bridgeOptions;
        bridgeOptions.worker = std::make_shared<InlineWorkerExecutor>();
        bridge = std::make_unique<AXPanelBridge>(loop, clock, driver, nullptr, bridgeOptions);
        bridge->setEventHandler([this](const PanelEvent& event) { events.push_back(event); });
    }

    std::optional<PanelEvent::Appeared> appeared() const {
        for (const auto& event : events) {
            if (const auto* payload = event.get<PanelEvent::Appeared>())
                return *payload;
        }
        return std::nullopt;
    }
};

class SelfDemonstrationDialogTest : public ::testing::Test {
protected:
    SelfDemonstrationDialogTest() { qtApplication(); }
    TempFolder folders;
};

TEST_F(SelfDemonstrationDialogTest, BridgeFollowsAndJumpsTheOwnDialogKeepingTheName) {
    const auto start = std::filesystem::canonical(folders.makeFolder("start"));
    const auto target = std::filesystem::canonical(folders.makeFolder("target"));
    DemonstrationDialog demo(start);
    ASSERT_TRUE(processEventsUntil([&] { return demo.dialog()->isActiveWindow(); }));

    InProcessBridge run(folders / "no-preferences");
    run.bridge->start();
    run.bridge->setSelfDemoPanelActive(true);
    ASSERT_TRUE(processEventsUntil([&] { return run.appeared().has_value(); }, 10));
    const auto panel = run.appeared()->panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, start.string());
    EXPECT_EQ(panel.initialFilename, typedName.toStdString());
    EXPECT_EQ(panel.host.pid, static_cast<std::int32_t>(::getpid()));

    // What a chip click asks of the bridge.
    auto jump = spawn(run.loop, run.bridge->jump(panel.id, target.string(), true));
    ASSERT_TRUE(processEventsUntil([&] { return jump.isDone(); }, 15));
    const auto outcome = jump.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    const auto* failed = outcome.get<JumpOutcome::Failed>();
    ASSERT_NE(succeeded, nullptr) << (failed ? failed->reason : "not a failure either");
    EXPECT_EQ(succeeded->directory, target.string());
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(demo.dialog()->directory().absolutePath().toStdString(), target.string());
    EXPECT_EQ(demo.nameField()->text(), typedName);
    EXPECT_FALSE(demo.closed);  // nothing was accepted
    run.bridge->stop();
}

}  // namespace
}  // namespace wayrune::test
