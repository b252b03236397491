#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "QtTestApplication.hpp"
#include "SettingsUI/Qt/Pages/QtSampleSavePanel.hpp"
#include "Support/Core/TempFolder.hpp"
#include "Support/WayruneApp/CoordinatorHarness.hpp"
#include "WayruneApp/Qt/Accessibility/QtAccessibilitySource.hpp"
#include "WayruneApp/Qt/QtMainLoop.hpp"
#include "WayruneCore/AppLocalization.hpp"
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
    std::shared_ptr<AXPanelBridge> bridge;
    std::vector<PanelEvent> events;

    explicit InProcessBridge(const std::filesystem::path& preferences) {
        SystemPanelAXDriver::Options options;
        options.preferencesFolder = preferences.string();
        options.trusted = [] { return true; };
        driver = std::make_shared<SystemPanelAXDriver>(loop, nullptr, nullptr, options,
                                                       std::make_unique<QtAccessibilitySource>());
        AXPanelBridgeOptions bridgeOptions;
        bridgeOptions.worker = std::make_shared<InlineWorkerExecutor>();
        bridge = std::make_shared<AXPanelBridge>(loop, clock, driver, nullptr, bridgeOptions);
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

// The coordinator over that bridge, with the bar and every other service faked: what the
// bar is shown and what a click on one of its chips does.
struct DemonstrationCoordinator {
    InProcessBridge& run;
    FakeMemoryEngine memory{run.loop};
    FakeFloatingHUD hud;
    FakePermissionManager permissions{run.loop, run.clock};
    FakeUpdateService updates{run.loop, run.clock};
    InMemoryKeyValueStore defaults;
    SequentialUuidGenerator uuids{900};
    FakeCoordinatorWorkspace workspace;
    FakePasteboard clipboard;
    FakeContextProvider provider;
    FakeFinderWindowProvider finder;
    ThreadPoolWorkerExecutor worker{2};
    std::shared_ptr<SettingsStore> store;
    std::shared_ptr<WayruneCoordinator> coordinator;

    explicit DemonstrationCoordinator(InProcessBridge& run) : run(run) {
        SettingsDependencies settings;
        settings.memoryEngine = &memory;
        settings.updateService = &updates;
        settings.permissionManager = &permissions;
        store = std::make_shared<SettingsStore>(
            settings, defaults,
            SettingsStore::Runtime{run.loop, run.clock, uuids, systemFileSystemProbe()});
        AppDependencies dependencies;
        dependencies.memoryEngine = borrowed(memory);
        dependencies.contextProvider = borrowed(provider);
        dependencies.finderWindowProvider = borrowed(finder);
        dependencies.panelBridge = run.bridge;
        dependencies.floatingHUD = borrowed(hud);
        dependencies.permissionManager = borrowed(permissions);
        dependencies.frontmostPID = [] { return static_cast<std::int32_t>(::getpid()); };
        coordinator = WayruneCoordinator::create(std::move(dependencies), store,
                                                 CoordinatorRuntime{run.loop,
                                                                    worker,
                                                                    run.clock,
                                                                    uuids,
                                                                    workspace,
                                                                    clipboard,
                                                                    systemFileSystemProbe(),
                                                                    AppBundle::main(),
                                                                    {},
                                                                    {}});
    }
    ~DemonstrationCoordinator() {
        coordinator->stop();
        coordinator.reset();
    }
};

// English while it lives, whatever the machine's language.
struct EnglishInterface {
    EnglishInterface() { WayruneL10n::shared().setOverride(AppLanguage::english); }
    ~EnglishInterface() { WayruneL10n::shared().setOverride(std::nullopt); }
};

TEST_F(SelfDemonstrationDialogTest, BarDocksToTheOwnDialogAndAChipMovesItKeepingTheName) {
    const EnglishInterface english;
    const auto start = std::filesystem::canonical(folders.makeFolder("start"));
    const auto target = std::filesystem::canonical(folders.makeFolder("Reports"));
    DemonstrationDialog demo(start);
    ASSERT_TRUE(processEventsUntil([&] { return demo.dialog()->isActiveWindow(); }));

    InProcessBridge run(folders / "no-preferences");
    DemonstrationCoordinator app(run);
    app.memory.recentFoldersReply.returns(
        {FolderCandidate(target.string(), std::nullopt, FolderCandidate::Source::recent,
                         ConfidenceTier::low, true)});
    // The program's own context, as the providers give it for an application without a
    // document or chat.
    ContextSnapshot own;
    own.app = run.bridge->tracker().selfDemoHostInfo();
    own.capturedAt = run.clock.now();
    app.provider.capture.returns(own);
    app.coordinator->start();
    // The onboarding raises the flag while its dialog is open.
    app.coordinator->setSelfDemoPanelActive(true);
    ASSERT_TRUE(processEventsUntil([&] { return !app.hud.shows.empty(); }, 10));

    // Docked to the dialog with the demonstration message, and never jumped by itself.
    const auto shown = app.hud.shows.front();
    EXPECT_EQ(shown.dockedTo.width, demo.dialog()->width());
    EXPECT_EQ(shown.dockedTo.height, demo.dialog()->height());
    EXPECT_EQ(shown.state.statusMessage,
              "Onboarding demo · Click any folder chip or press Alt+Super+1 to test instant jump");
    EXPECT_EQ(demo.dialog()->directory().absolutePath().toStdString(), start.string());
    // The recent folders follow as chips.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto state = app.hud.currentState();
        return state && !state->recentFolders.empty();
    }));
    const auto chip = app.hud.currentState()->recentFolders.front();
    EXPECT_EQ(chip.path, target.string());

    ASSERT_TRUE(app.hud.perform(HUDAction::jump(shown.state.panelID, chip.path, chip.source)));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto state = app.hud.currentState();
            return state && state->statusMessage == "Jumped to Reports · Filename protected";
        },
        15));
    EXPECT_EQ(demo.dialog()->directory().absolutePath().toStdString(), target.string());
    EXPECT_EQ(demo.nameField()->text(), typedName);
    EXPECT_FALSE(demo.closed);
}

TEST_F(SelfDemonstrationDialogTest, SourceAnswersOnTheMainThreadOnly) {
    QtAccessibilitySource source;
    const auto apps = source.applications();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(source.role(apps.front()), "application");
    // Qt's accessibility objects belong to the main thread: elsewhere nothing is read.
    std::vector<AtspiNode> elsewhere{1};
    std::string role = "unread";
    std::thread other([&] {
        elsewhere = source.applications();
        role = source.role(apps.front());
    });
    other.join();
    EXPECT_TRUE(elsewhere.empty());
    EXPECT_EQ(role, "");
}

TEST_F(SelfDemonstrationDialogTest, SourceReportsTheSelectedRowsAViewShows) {
    QStandardItemModel model;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        model.appendRow(new QStandardItem(QString::fromUtf8(name)));
    QTreeView view;
    view.setModel(&model);
    view.show();
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    QtAccessibilitySource source;
    const auto node = QtAccessibilitySource::nodeOf(&view);
    EXPECT_EQ(source.role(node), "tree");
    auto selected = source.selectedChildren(node);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(source.name(selected.front()), "b.txt");
    // A selected row the view does not show (filtered away) is not reported.
    view.setRowHidden(1, QModelIndex(), true);
    EXPECT_TRUE(source.selectedChildren(node).empty());
}

}  // namespace
}  // namespace wayrune::test
