// The onboarding's demonstration dialog on the real desktop: the application's own Qt
// file dialog, on the X server and (with Qt registered there too) on the accessibility
// bus, read and driven by the production bridge through the in-process source. A request
// over the bus to one's own process would block the main loop that has to answer it.

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "PanelBridge/AXPanelBridge.hpp"
#include "SettingsUI/Qt/Pages/QtSampleSavePanel.hpp"
#include "WayruneApp/Qt/Accessibility/QtAccessibilitySource.hpp"
#include "WayruneApp/Qt/QtMainLoop.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune::desktoptest {
namespace {

namespace fs = std::filesystem;

QApplication& application() {
    // On the bus as well, as a user who wants Wayrune's own windows there for other tools
    // would have it: the bridge must still never ask the bus about itself.
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    static int argc = 1;
    static char name[] = "DesktopSelfDemoTests";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

bool processEventsUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > static_cast<qint64>(seconds * 1000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

TEST(DesktopSelfDemo, BridgeJumpsTheOwnDemonstrationDialogKeepingTheName) {
    application();
    const auto home = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp");
    const auto start = home / "self-demo" / "start";
    const auto target = home / "self-demo" / "target";
    fs::create_directories(start);
    fs::create_directories(target);

    QtSampleSavePanel panel;
    panel.present(SampleSaveDialogTexts::current(), [] {});
    auto* dialog = panel.dialog();
    dialog->setDirectory(QString::fromStdString(start.string()));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("report-draft.txt"));
    dialog->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return dialog->isActiveWindow(); }, 5));

    QtMainLoop loop;
    SystemWallClock clock;
    AXPanelBridgeOptions options;
    options.worker = std::make_shared<InlineWorkerExecutor>();
    // The production bridge: the session's bus, X11 and workspace, and the in-process
    // source for this process.
    auto bridge = std::make_shared<AXPanelBridge>(loop, clock, options,
                                                  std::make_unique<QtAccessibilitySource>());
    std::optional<ActivePanelInfo> appeared;
    bridge->setEventHandler([&](const PanelEvent& event) {
        if (const auto* payload = event.get<PanelEvent::Appeared>())
            appeared = payload->panel;
    });
    ASSERT_NO_THROW(bridge->start());
    bridge->setSelfDemoPanelActive(true);
    ASSERT_TRUE(processEventsUntil([&] { return appeared.has_value(); }, 10));
    EXPECT_EQ(appeared->action, PanelActionType::save);
    EXPECT_EQ(appeared->currentDirectory, start.string());
    EXPECT_EQ(appeared->initialFilename, "report-draft.txt");

    auto jump = spawn(loop, bridge->jump(appeared->id, target.string(), true));
    ASSERT_TRUE(processEventsUntil([&] { return jump.isDone(); }, 15));
    const auto outcome = jump.result();
    const auto* failed = outcome.get<JumpOutcome::Failed>();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << (failed ? failed->reason : "not a failure either");
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), target.string());
    EXPECT_EQ(name->text(), QStringLiteral("report-draft.txt"));
    bridge->stop();
    panel.cancel();
}

}  // namespace
}  // namespace wayrune::desktoptest
