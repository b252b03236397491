#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "PanelBridge/Driver/AXName.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

// The recorded dialogs show this folder; it must exist for the driver to report it.
const std::string recordedFolder = "/tmp/wayrune-run/home/w/x";

nlohmann::json recorded(const std::string& name) {
    auto tree =
        FakeAtspiSource::readTree(std::string(WAYRUNE_RECORDED_TREES) + "/" + name + ".json");
    // The dialog belongs to a process that exists: this test's own, which the driver is told
    // is someone else's.
    tree["pid"] = static_cast<std::int32_t>(getpid());
    return tree;
}

// Seeds the host tracker with the dialog's application as the active one.
class OneHostSource final : public WorkspaceEventSource {
public:
    void start(HostAppTracker& tracker, std::function<void()>) override { seed(tracker); }
    void seed(HostAppTracker& tracker) override {
        tracker.handleActivation(std::string("zenity"), std::string("zenity"),
                                 static_cast<std::int32_t>(getpid()), true);
    }
    void stop() override {}
};

struct DriverFixture : ::testing::Test {
    VirtualClock clock{1'800'000'000};
    VirtualLoop loop{clock};
    FakeAtspiSource* bus = nullptr;
    std::shared_ptr<SystemPanelAXDriver> driver;
    std::unique_ptr<AXPanelBridge> bridge;
    std::vector<PanelEvent> events;
    AtspiNode app = 0;

    void SetUp() override {
        std::error_code error;
        fs::create_directories(recordedFolder, error);
    }
    void TearDown() override {
        bridge.reset();
        loop.runUntilIdle();
    }

    void load(const std::string& name) { loadTree(recorded(name)); }
    void loadTree(const nlohmann::json& tree) {
        auto source = std::make_unique<FakeAtspiSource>();
        bus = source.get();
        app = bus->addApplication(tree);
        SystemPanelAXDriver::Options options;
        options.preferencesFolder = (fs::temp_directory_path() / "wayrune-no-preferences").string();
        options.selfPID = 1;
        options.trusted = [] { return true; };
        options.pumpEvents = false;
        driver = std::make_shared<SystemPanelAXDriver>(loop, std::move(source), nullptr, options);
    }

    void startBridge() {
        AXPanelBridgeOptions options;
        options.worker = std::make_shared<InlineWorkerExecutor>();
        options.selfPID = 1;
        bridge = std::make_unique<AXPanelBridge>(loop, clock, driver,
                                                 std::make_unique<OneHostSource>(), options);
        bridge->setEventHandler([this](const PanelEvent& event) { events.push_back(event); });
        bridge->start();
        loop.advance(0.3);
    }

    // Moves the path bar's checked button to another folder's and announces it, as GTK
    // does.
    void showFolder(const std::string& from, const std::string& to) {
        const auto before = bus->find("toggle button", from);
        const auto after = bus->find("toggle button", to);
        bus->removeState(before, AccessibleState::checked);
        bus->emit({"object:state-changed:checked", before, 0, 0, 0, 0});
        bus->addState(after, AccessibleState::checked);
        bus->emit({"object:state-changed:checked", after, 0, 1, 0, 0});
    }

    template <class Case>
    std::vector<Case> eventsOf() const {
        std::vector<Case> found;
        for (const auto& event : events) {
            if (const auto* payload = event.get<Case>())
                found.push_back(*payload);
        }
        return found;
    }
};

TEST_F(DriverFixture, DetectsAndFollowsZenitysSaveDialog) {
    load("zenity-save");
    startBridge();
    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 1u);
    const auto& panel = appeared.front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, recordedFolder);
    EXPECT_EQ(panel.initialFilename, "report.txt");
    EXPECT_EQ(panel.frame.width, 1098);
    EXPECT_EQ(panel.frame.height, 847);

    // The user goes up a folder.
    showFolder("x", "w");
    loop.advance(1.0);
    const auto changed = eventsOf<PanelEvent::DirectoryChanged>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front().directory, "/tmp/wayrune-run/home/w");

    // The dialog goes: the bus announces it, and no file appeared.
    const auto window = bus->childAt(app, 0);
    bus->removeState(window, AccessibleState::showing);
    bus->emit({"window:destroy", window, 0, 0, 0, 0});
    loop.advance(6.0);
    const auto dismissed = eventsOf<PanelEvent::Dismissed>();
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_FALSE(dismissed.front().confirmed);
    EXPECT_EQ(dismissed.front().finalDirectory, "/tmp/wayrune-run/home/w");
}

// An application that stops answering has not closed its dialog: its window list is
// unreadable, not empty, and the dialog is followed again once it answers.
TEST_F(DriverFixture, KeepsAHungApplicationsDialogAndFollowsItOnceItAnswers) {
    load("zenity-save");
    startBridge();
    ASSERT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u);

    bus->setHung(app, true);
    EXPECT_FALSE(driver->windows(static_cast<std::int32_t>(getpid())));
    loop.advance(5.0);
    EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty());

    // The user went up a folder while it hung; it tells once it answers again.
    bus->setHung(app, false);
    showFolder("x", "w");
    loop.advance(1.0);
    const auto changed = eventsOf<PanelEvent::DirectoryChanged>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front().directory, "/tmp/wayrune-run/home/w");
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u);
    EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty());
}

// A panel that another application put into a dialog's window, shown beside its controls.
struct HostilePanel {
    const char* what;
    nlohmann::json panel;
};

nlohmann::json claimingChildren(std::int32_t count) {
    return {
        {"role", "panel"}, {"states", {"enabled", "showing", "visible"}}, {"childCount", count}};
}

nlohmann::json holdingButtons(int count) {
    auto panel = claimingChildren(count);
    panel.erase("childCount");
    for (int i = 0; i < count; ++i) {
        panel["children"].push_back({{"role", "push button"},
                                     {"name", "Item " + std::to_string(i)},
                                     {"states", {"enabled", "sensitive", "showing", "visible"}},
                                     {"extents", {100 + i % 50, 100, 20, 20}}});
    }
    return panel;
}

// Detection reads the dialog over and over; what one object claims or holds beyond what a
// dialog can have is not read (zenity's objects through the cache, Qt's straight from the
// bus, where each child is a dozen requests).
TEST_F(DriverFixture, DetectsADialogHoldingAPanelOfAnyWidthAtBoundedCost) {
    const HostilePanel panels[] = {
        {"claims 2^31 - 1 children and holds none",
         claimingChildren(std::numeric_limits<std::int32_t>::max())},
        {"holds 10,000 buttons", holdingButtons(10'000)},
    };
    for (const auto* name : {"zenity-save", "qt-save"}) {
        events.clear();
        bridge.reset();
        load(name);
        startBridge();
        ASSERT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u) << name;
        const auto plainReads = bus->reads();
        for (const auto& [what, panel] : panels) {
            SCOPED_TRACE(std::string(name) + ", a panel that " + what);
            events.clear();
            bridge.reset();
            auto tree = recorded(name);
            tree["children"][0]["children"].push_back(panel);
            loadTree(tree);
            startBridge();
            const auto appeared = eventsOf<PanelEvent::Appeared>();
            ASSERT_EQ(appeared.size(), 1u);
            EXPECT_EQ(appeared.front().panel.currentDirectory, recordedFolder);
            EXPECT_LT(bus->reads(), plainReads + 40 * AtspiSource::maxChildren)
                << "the dialog alone: " << plainReads;
        }
    }
}

TEST_F(DriverFixture, DetectsOpenDialogsOfGtkAndQt) {
    for (const auto& [name, action] : {std::pair{"zenity-open", PanelActionType::open},
                                       std::pair{"qt-open", PanelActionType::open},
                                       std::pair{"qt-save", PanelActionType::save}}) {
        SCOPED_TRACE(name);
        events.clear();
        bridge.reset();
        load(name);
        startBridge();
        const auto appeared = eventsOf<PanelEvent::Appeared>();
        ASSERT_EQ(appeared.size(), 1u);
        EXPECT_EQ(appeared.front().panel.action, action);
        EXPECT_EQ(appeared.front().panel.currentDirectory, recordedFolder);
    }
}

// An editor's Save dialog (recorded from a GTK 3 fixture) carries its own combo boxes,
// "Current Locale (UTF-8)" first: none is the location, which the path bar shows.
TEST_F(DriverFixture, EditorsComboBoxesAreNotTheDialogsLocation) {
    load("gtk3-editor-save");
    startBridge();
    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared.front().panel.action, PanelActionType::save);
    EXPECT_EQ(appeared.front().panel.currentDirectory, recordedFolder);
    EXPECT_EQ(appeared.front().panel.initialFilename, "report.txt");
}

TEST_F(DriverFixture, RoutesBusEventsToTheObservedProcess) {
    load("zenity-save");
    std::vector<AXObservedEvent> seen;
    driver->setHandler([&](const AXObservedEvent& event) { seen.push_back(event); });
    const auto pid = static_cast<std::int32_t>(getpid());
    ASSERT_TRUE(driver->observe(pid));
    const auto window = bus->childAt(app, 0);
    // A process's first window announces itself only by its activation.
    bus->emit({"window:activate", window, 0, 0, 0, 0});
    bus->emit({"window:activate", window, 0, 0, 0, 0});
    const auto field = bus->find("text");
    bus->emit({"object:text-changed:insert", field, 0, 0, 1, 0});  // no window observed yet
    driver->observeElement(AXNodeRef::element(window), pid);
    bus->emit({"object:text-changed:insert", field, 0, 0, 1, 0});
    std::vector<std::string> names;
    for (const auto& event : seen) {
        names.push_back(event.notification);
        EXPECT_EQ(event.pid, pid);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"AXWindowCreated", "AXFocusedWindowChanged",
                                               "AXFocusedWindowChanged", "AXValueChanged"}));
    driver->unobserve(pid);
    bus->emit({"window:activate", window, 0, 0, 0, 0});
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DriverFixture, WritesTextSelectionsInCharacters) {
    load("zenity-save");
    const auto field = AXNodeRef::element(bus->find("text"));
    bus->setTextValue(field.elementBox()->element, "\xF0\x9F\x98\x80report.txt");
    ASSERT_TRUE(driver->setSelectedRange(field, AXRange{2, 6}));
    const auto text = driver->readText(field);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->selectionLocation, 2);
    EXPECT_EQ(text->selectionLength, 6);
    EXPECT_EQ(bus->text(field.elementBox()->element)->selectionStart, 1);
}

TEST_F(DriverFixture, JumpsAZenitySaveDialogThroughTheVirtualSheetKeepingTheName) {
    load("zenity-save");
    startBridge();
    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 1u);
    const auto name = bus->find("text");
    const std::string target = "/tmp/wayrune-run/home/w";

    // GTK goes where the name field sent it, and leaves the field empty.
    bus->onAction = [this](AtspiNode node, std::string_view action) {
        if (action == "activate")
            bus->setTextValue(node, "");
    };
    auto run = spawn(loop, bridge->jump(appeared.front().panel.id, target, true));
    bool navigated = false;
    for (int step = 0; step < 100 && !run.isDone(); ++step) {
        loop.advance(0.05);
        const auto& done = bus->performed;
        if (!navigated && std::find(done.begin(), done.end(),
                                    "activate #" + std::to_string(name)) != done.end()) {
            navigated = true;
            bus->setTextValue(name, "");
            showFolder("x", "w");
        }
    }
    ASSERT_TRUE(run.isDone());
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr);
    EXPECT_EQ(succeeded->directory, target);
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(bus->text(name)->text, "report.txt");
    // The folder went in with its trailing slash; accept was never pressed.
    EXPECT_EQ(bus->performed.front(), "set #" + std::to_string(name) + " " + target + "/");
    const auto ok = "click #" + std::to_string(bus->find("push button", "OK"));
    EXPECT_EQ(std::count(bus->performed.begin(), bus->performed.end(), ok), 0);
}

// Chromium's own Save dialog, recorded: its GTK application, unlisted by the desktop,
// beside the browser's listed one of the same process; only the bus's events name it.
// It is followed, but a jump there is refused without touching it, since it moves neither
// by its name field nor by keys and accepting a folder path closes it unsaved.
TEST_F(DriverFixture, FollowsChromiumsSaveDialogAndRefusesToJumpThere) {
    const std::string downloads = "/tmp/wayrune-run/home/Downloads";
    std::error_code error;
    fs::create_directories(downloads, error);
    auto source = std::make_unique<FakeAtspiSource>();
    bus = source.get();
    bus->addApplication(recorded("chromium-browser"));
    app = bus->addApplication(recorded("chromium-save"));
    bus->removeApplication(app);
    SystemPanelAXDriver::Options options;
    options.preferencesFolder = (fs::temp_directory_path() / "wayrune-no-preferences").string();
    options.selfPID = 1;
    options.trusted = [] { return true; };
    options.pumpEvents = false;
    driver = std::make_shared<SystemPanelAXDriver>(loop, std::move(source), nullptr, options);
    startBridge();
    const auto dialog = bus->childAt(app, 0);
    bus->emit({"window:create", dialog, static_cast<std::int32_t>(getpid()), 0, 0, 0});
    bus->emit({"window:activate", dialog, static_cast<std::int32_t>(getpid()), 0, 0, 0});
    loop.advance(1.0);

    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 1u);
    const auto& panel = appeared.front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, downloads);
    EXPECT_EQ(panel.initialFilename, "Wayrune docs.html");

    auto run = spawn(loop, bridge->jump(panel.id, "/tmp/wayrune-run/home", true, false));
    loop.advance(5.0);
    ASSERT_TRUE(run.isDone());
    const auto outcome = run.result();
    const auto* failed = outcome.get<JumpOutcome::Failed>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->reason, "Go to Folder field did not appear");
    EXPECT_TRUE(bus->performed.empty());
    EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty());
}

TEST(SystemPanelAXDriverWithoutSession, ReportsUnavailableAndNeverHangs) {
    VirtualLoop loop;
    SystemPanelAXDriver driver(loop, nullptr, nullptr,
                               SystemPanelAXDriver::Options{"/nonexistent", 0, nullptr, false});
    EXPECT_FALSE(driver.isProcessTrusted());
    EXPECT_FALSE(driver.promptForTrust());
    EXPECT_FALSE(driver.applicationElement(static_cast<std::int32_t>(getpid())));
    EXPECT_FALSE(driver.observe(static_cast<std::int32_t>(getpid())));
    EXPECT_FALSE(driver.frontmostProcess());
    EXPECT_FALSE(driver.mainDisplayHeight());
    EXPECT_EQ(driver.copyAttributeValue(AXElementBox{5}, "AXRole"),
              AXAttributeValue{AXError{AXStatus::apiDisabled}});
}

// The identifiers and labels the desktop layer gives the toolkits' dialogs are the ones the
// classifier and the lexicon key on: a rename there must fail here, not silently stop
// detection on this desktop.
TEST(LinuxDialogVocabulary, MatchesTheClassifiersOwnLists) {
    const auto& panels = SystemFilePanel::identifiers();
    EXPECT_TRUE(panels.contains(std::string(ToolkitDialogs::savePanelIdentifier)));
    EXPECT_TRUE(panels.contains(std::string(ToolkitDialogs::openPanelIdentifier)));
    const auto& names = PanelLexicon::filenameFieldIdentifiers;
    EXPECT_NE(std::find(names.begin(), names.end(), ToolkitDialogs::nameFieldIdentifier),
              names.end());
    CollectionSample sidebar;
    sidebar.description = std::string(ToolkitDialogs::sidebarDescription);
    EXPECT_TRUE(sidebar.looksLikeSidebar());
    EXPECT_TRUE(
        PanelLexicon::matches(AXVocabulary::cleanLabel("_Save Save"), PanelLexicon::saveButtons));
    EXPECT_TRUE(
        PanelLexicon::matches(AXVocabulary::cleanLabel("_Open Open"), PanelLexicon::openButtons));
    EXPECT_TRUE(PanelLexicon::matches(AXVocabulary::cleanLabel("_Cancel Cancel"),
                                      PanelLexicon::cancelButtons));
    // The driver reports every attribute of the batch the bridge reads.
    VirtualLoop loop;
    auto source = std::make_unique<FakeAtspiSource>();
    auto* bus = source.get();
    const auto app = bus->addApplication(recorded("zenity-save"));
    SystemPanelAXDriver driver(loop, std::move(source), nullptr,
                               SystemPanelAXDriver::Options{"/nonexistent", 1, nullptr, false});
    const auto values =
        driver.copyAttributeValues(AXElementBox{bus->childAt(app, 0)}, AXName::batchAttributeNames);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), AXName::batchAttributeNames.size());
}

}  // namespace
}  // namespace wayrune
