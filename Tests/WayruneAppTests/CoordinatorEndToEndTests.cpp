// The whole loop on the test desktop: the real dialog bridge over the scripted
// Accessibility world, the real memory store on a temporary database, a scripted browser
// and the bar fake. A dialog appears, the user jumps and saves, the folder is learned, and
// the next dialog of the same site goes there by itself.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "PanelBridgeTests/BridgeFixture.hpp"
#include "Support/Core/FakeFinderWindowProvider.hpp"
#include "Support/Core/FakeFloatingHUD.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/PanelBridge/GoToFolderSheet.hpp"
#include "Support/WayruneApp/CoordinatorHarness.hpp"
#include "Support/WayruneApp/FakeCoordinatorWorkspace.hpp"

namespace wayrune::bridgetest {
namespace {

// The front tab of the browser: whatever page the test is on.
class ScriptedBrowser final : public ContextProviderProtocol {
public:
    std::string identifier() const override { return "scripted-browser"; }
    bool canHandle(std::string_view) const override { return true; }
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& app, const AppSettings&,
                                                  const CancelToken&) const override {
        std::lock_guard guard(lock);
        ContextSnapshot snapshot;
        snapshot.app = app;
        snapshot.category = AppCategory::browser;
        snapshot.url = url;
        snapshot.primaryKey = ContextKey::domainFromURL(url);
        snapshot.captureMethod = "appleEvents";
        snapshot.capturedAt = clock->now();
        return snapshot;
    }
    void open(std::string page) {
        std::lock_guard guard(lock);
        url = std::move(page);
    }
    const WallClock* clock = nullptr;

private:
    mutable std::mutex lock;
    std::string url;
};

// The real file system with the temporary folder as the user's home.
class HomeInFolder final : public FileSystemProbe {
public:
    explicit HomeInFolder(std::string home) : home(std::move(home)) {}
    bool exists(const std::string& path) const override { return real().exists(path); }
    bool isDirectory(const std::string& path) const override { return real().isDirectory(path); }
    bool isReadable(const std::string& path) const override { return real().isReadable(path); }
    std::string homeDirectory() const override { return home; }
    std::optional<std::string> currentDirectory() const override {
        return real().currentDirectory();
    }
    std::optional<std::string> homeDirectoryOfUser(const std::string& user) const override {
        return real().homeDirectoryOfUser(user);
    }
    std::string volumesRoot() const override { return real().volumesRoot(); }

private:
    static const FileSystemProbe& real() { return systemFileSystemProbe(); }
    std::string home;
};

struct EndToEnd : BridgeFixture {
    std::int32_t chrome = world.launch("com.google.Chrome", "Google Chrome");
    SequentialUuidGenerator uuids{500};
    std::unique_ptr<SQLiteMemoryEngine> engine;
    ScriptedBrowser browser;
    FakeFinderWindowProvider finder;
    FakeFloatingHUD hud;
    FakePermissionManager permissions{loop, clock};
    FakeUpdateService updates{loop, clock};
    InMemoryKeyValueStore defaults;
    FakeCoordinatorWorkspace desktop;
    FakePasteboard clipboard;
    InlineWorkerExecutor worker;
    std::unique_ptr<HomeInFolder> probe;
    std::shared_ptr<SettingsStore> store;
    std::shared_ptr<WayruneCoordinator> coordinator;

    void SetUp() override {
        WayruneL10n::shared().setOverride(AppLanguage::english);
        for (const char* folder : {"Downloads", "Desktop", "Documents"}) {
            std::filesystem::create_directories(folders.path() + "/" + folder);
        }
        probe = std::make_unique<HomeInFolder>(folders.path());
        world.activate(chrome);
        browser.clock = &clock;
        engine = std::make_unique<SQLiteMemoryEngine>(
            loop, SQLiteDatabase::fileURL(folders.path() + "/memory.sqlite"),
            MemoryStore::Dependencies{clock, uuids});

        SettingsDependencies settingsDependencies;
        settingsDependencies.memoryEngine = engine.get();
        settingsDependencies.updateService = &updates;
        settingsDependencies.permissionManager = &permissions;
        store = std::make_shared<SettingsStore>(settingsDependencies, defaults,
                                                SettingsStore::Runtime{loop, clock, uuids, *probe});
        makeBridge();
        AppDependencies dependencies;
        dependencies.memoryEngine = borrowed(*engine);
        dependencies.contextProvider = borrowed(browser);
        dependencies.finderWindowProvider = borrowed(finder);
        dependencies.panelBridge = borrowed(*bridge);
        dependencies.floatingHUD = borrowed(hud);
        dependencies.permissionManager = borrowed(permissions);
        dependencies.frontmostPID = [this] { return std::optional<std::int32_t>(chrome); };
        dependencies.suggestedPathPrefix = [](std::string_view) { return std::nullopt; };
        CoordinatorRuntime runtime{
            loop, worker, clock, uuids, desktop, clipboard, *probe, AppBundle::main(), {}, {}};
        coordinator = WayruneCoordinator::create(std::move(dependencies), store, runtime);
        coordinator->start();
        pass(0.3);
        ASSERT_TRUE(coordinator->isRunning());
    }

    void TearDown() override {
        coordinator->stop();
        coordinator.reset();
        pass(0.1);
        WayruneL10n::shared().setOverride(std::nullopt);
        BridgeFixture::TearDown();
    }

    // Lets `seconds` of the desktop's time pass, waiting for the store's thread as needed.
    void pass(double seconds) {
        const double step = 0.05;
        for (double done = 0; done < seconds; done += step) {
            settleWorkers();
            loop.advance(step);
        }
        settleWorkers();
    }
    void settleWorkers() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            loop.runUntilIdle();
            if (loop.outstandingCrossThreadPosts() == 0 && loop.pendingPosts() == 0) {
                return;
            }
            loop.waitForPost(0.005);
        }
        ADD_FAILURE() << "the store never answered";
    }

    // A Save dialog of the browser on `page`, starting in Start; its identifier.
    Uuid openSaveDialog(const std::string& page, DialogNodes& nodes,
                        const std::string& filename = "notes.txt") {
        browser.open(page);
        nodes =
            dialog(chrome, {.save = true, .folder = folders.path("Start"), .filename = filename});
        pass(1.0);
        const auto focused = coordinator->focusedPanelID();
        EXPECT_TRUE(focused);
        return focused.value_or(Uuid());
    }

    // The user confirms the dialog and the file lands in `folder`.
    void saveInto(const DialogNodes& nodes, const std::string& folder) {
        world.remove(nodes.root);
        pass(0.1);
        writeFile(folder, "notes.txt");
        pass(1.0);
    }
    void cancel(const DialogNodes& nodes) {
        world.userClick(centre(nodes.cancel));
        world.remove(nodes.root);
        pass(0.5);
    }

    std::vector<MemoryRule> rules() { return loop.runTask(engine->allRules()); }
    std::string status() const { return hud.currentState().value().statusMessage.value_or(""); }
};

TEST_F(EndToEnd, LearnsAFolderThenJumpsThereAndHonoursPinsAndTheBlacklist) {
    // 1. A site without a rule: the bar offers the cold-start folders.
    DialogNodes first;
    const Uuid firstID = openSaveDialog("https://docs.example.com/guide", first);
    ASSERT_TRUE(hud.isVisible());
    HUDState shown = *hud.currentState();
    EXPECT_EQ(shown.decision, TriggerDecision::skip);
    EXPECT_FALSE(shown.primary);
    ASSERT_EQ(shown.recentFolders.size(), 3U);
    EXPECT_EQ(shown.recentFolders[0].path, folders.path("Downloads"));
    EXPECT_EQ(shown.recentFolders[2].path, folders.path("Documents"));

    // 2. The user jumps to Target on the bar and saves there: the rule is learned.
    {
        GoToFolderSheet sheet(world, chrome, first.root);
        sheet.filenameField = first.nameField;
        hud.perform(
            HUDAction::jump(firstID, folders.path("Target"), FolderCandidate::Source::recent));
        pass(3.0);
        EXPECT_EQ(status(), "Jumped to Target · Filename protected");
        EXPECT_EQ(world.text(first.nameField), "notes.txt");
        saveInto(first, folders.path("Target"));
    }
    auto learned = rules();
    ASSERT_EQ(learned.size(), 1U);
    EXPECT_EQ(learned[0].contextKey, ContextKey::domain("docs.example.com"));
    EXPECT_EQ(learned[0].action, PanelActionType::save);
    EXPECT_EQ(learned[0].folderPath, folders.path("Target"));
    EXPECT_EQ(store->manualJumpsCount.get(), 1);

    // 3. The next Save dialog of the site goes to Target by itself, keeping its file name.
    DialogNodes second;
    {
        browser.open("https://docs.example.com/other");
        second = dialog(chrome,
                        {.save = true, .folder = folders.path("Start"), .filename = "report.txt"});
        GoToFolderSheet sheet(world, chrome, second.root);
        sheet.filenameField = second.nameField;
        pass(4.0);
        ASSERT_TRUE(hud.currentState());
        EXPECT_EQ(hud.currentState()->decision, TriggerDecision::autoJump);
        EXPECT_EQ(status(), "Auto-jumped to Target · Filename protected");
        EXPECT_EQ(world.text(second.nameField), "report.txt");
        EXPECT_EQ(sheet.visited(), std::vector<std::string>{folders.path("Target")});
        EXPECT_EQ(store->autoJumpsCount.get(), 1);

        // 4. Undo brings it back.
        const Uuid secondID = *coordinator->focusedPanelID();
        EXPECT_TRUE(hud.currentState()->canUndo);
        hud.perform(HUDAction::undo(secondID));
        pass(3.0);
        EXPECT_EQ(status(), "Undone — back to Start");
        EXPECT_EQ(sheet.visited(),
                  (std::vector<std::string>{folders.path("Target"), folders.path("Start")}));
        EXPECT_EQ(world.text(second.nameField), "report.txt");
        cancel(second);
    }

    // 5. A pinned folder for another site wins at once.
    DialogNodes third;
    {
        const Uuid thirdID = openSaveDialog("https://pinned.example.com/x", third);
        GoToFolderSheet sheet(world, chrome, third.root);
        sheet.filenameField = third.nameField;
        hud.perform(
            HUDAction::jump(thirdID, folders.path("Other"), FolderCandidate::Source::recent));
        pass(3.0);
        hud.perform(HUDAction::pinCurrent(thirdID));
        pass(0.5);
        EXPECT_EQ(status(), "Pinned folder: Other");
        cancel(third);
    }
    DialogNodes fourth;
    {
        browser.open("https://pinned.example.com/y");
        fourth = dialog(chrome, {.save = true, .folder = folders.path("Start")});
        GoToFolderSheet sheet(world, chrome, fourth.root);
        sheet.filenameField = fourth.nameField;
        pass(4.0);
        ASSERT_TRUE(hud.currentState() && hud.currentState()->primary);
        EXPECT_EQ(hud.currentState()->primary->confidence, ConfidenceTier::pinned);
        EXPECT_EQ(status(), "Auto-jumped to Other · Filename protected");
        cancel(fourth);
    }

    // 6. A blacklisted site: no jump, nothing learned even from a confirmed save.
    BlacklistEntry blocked;
    blocked.id = uuids.next();
    blocked.kind = BlacklistEntry::Kind::domain;
    blocked.value = "blocked.example.com";
    loop.runTask(engine->addBlacklistEntry(blocked));
    const std::size_t rulesBefore = rules().size();
    DialogNodes fifth;
    {
        const Uuid fifthID = openSaveDialog("https://blocked.example.com/a", fifth);
        EXPECT_EQ(status(), "This context is on your blacklist");
        EXPECT_EQ(hud.currentState()->decision, TriggerDecision::skip);
        EXPECT_FALSE(bridge->undoEntry(fifthID));
        EXPECT_TRUE(hud.currentState()->recentFolders.empty());
        saveInto(fifth, folders.path("Start"));
    }
    EXPECT_EQ(rules().size(), rulesBefore);
    for (const auto& rule : rules()) {
        EXPECT_NE(rule.contextKey.value, "blocked.example.com");
    }
}

}  // namespace
}  // namespace wayrune::bridgetest
