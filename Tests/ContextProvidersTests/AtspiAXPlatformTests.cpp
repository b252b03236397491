#include <gtest/gtest.h>

#include "ContextProviders/Support/AtspiAXPlatform.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"

namespace wayrune {
namespace {

constexpr std::int32_t editorPID = 4242;

// A text editor with its document window and, optionally, a Save dialog over it.
nlohmann::json editor(std::string frameName, bool dialogOpen, std::string otherFrame = "") {
    nlohmann::json frameStates = {"enabled", "showing", "visible"};
    if (!dialogOpen)
        frameStates.push_back("active");
    nlohmann::json windows = nlohmann::json::array();
    windows.push_back({{"role", "frame"},
                       {"name", frameName},
                       {"states", frameStates},
                       {"extents", {10.0, 20.0, 800.0, 600.0}},
                       {"children",
                        {{{"role", "tool bar"},
                          {"states", {"showing", "visible"}},
                          {"extents", {10.0, 40.0, 800.0, 30.0}}}}}});
    if (!otherFrame.empty()) {
        windows.push_back({{"role", "frame"},
                           {"name", otherFrame},
                           {"states", {"enabled", "showing", "visible"}},
                           {"extents", {30.0, 40.0, 800.0, 600.0}}});
    }
    if (dialogOpen) {
        windows.push_back({{"role", "dialog"},
                           {"name", "Save As"},
                           {"states", {"active", "enabled", "showing", "visible"}},
                           {"extents", {100.0, 100.0, 500.0, 400.0}}});
    }
    return {{"role", "application"},
            {"name", "mousepad"},
            {"pid", editorPID},
            {"toolkit", "GTK"},
            {"children", windows}};
}

AtspiAXTree::Options noDialogFolders() {
    AtspiAXTree::Options options;
    const auto none = [](std::string_view) { return false; };
    options.words = {none, none, none};
    options.isDirectory = [](const std::string&) { return false; };
    return options;
}

struct Desktop {
    explicit Desktop(nlohmann::json application, bool withBus = true) {
        app = source.addApplication(application);
        if (withBus)
            tree.emplace(source, noDialogFolders());
        AtspiAXPlatform::Seams seams;
        seams.tree = tree ? &*tree : nullptr;
        seams.runOnBusThread = [this](const std::function<void()>& work) {
            ++busRuns;
            const auto before = source.reads();
            work();
            readsOnBus += source.reads() - before;
            return true;
        };
        seams.setRequestTimeout = [this](int milliseconds) { timeouts.push_back(milliseconds); };
        seams.activeWindowName = [this](std::int32_t pid) -> std::optional<std::string> {
            if (pid != editorPID)
                return std::nullopt;
            return windowManagerTitle;
        };
        seams.dialogParentName = [this](std::int32_t pid) -> std::optional<std::string> {
            if (pid != editorPID)
                return std::nullopt;
            return dialogParent;
        };
        platform = std::make_shared<AtspiAXPlatform>(std::move(seams));
    }

    SystemAccessibilityReader reader(float timeout = 0.25f) const {
        return SystemAccessibilityReader(timeout, platform);
    }
    AtspiNode window(std::string_view role) const { return source.find(role); }

    FakeAtspiSource source;
    AtspiNode app = 0;
    std::optional<AtspiAXTree> tree;
    std::shared_ptr<AtspiAXPlatform> platform;
    int busRuns = 0;
    std::int64_t readsOnBus = 0;
    std::vector<int> timeouts;
    std::optional<std::string> windowManagerTitle;
    std::optional<std::string> dialogParent;  // the window manager's, by its title
};

TEST(AtspiAXPlatformTest, ReadsTheActiveFrameAndItsTreeInTheAccessibilityVocabulary) {
    Desktop desktop(editor("report.txt - Mousepad", false));
    const auto reader = desktop.reader();
    ASSERT_TRUE(reader.isProcessTrusted());
    const auto window = reader.hostWindow(editorPID);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), "AXWindow");
    EXPECT_EQ(window->subrole(), "AXStandardWindow");
    EXPECT_EQ(window->title(), "report.txt - Mousepad");
    EXPECT_EQ(window->frame(), (CaptureRect{10, 20, 800, 600}));
    const auto children = window->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children.front()->role(), "AXToolbar");
    // Every read went through the bus thread.
    EXPECT_GT(desktop.busRuns, 0);
    EXPECT_EQ(desktop.readsOnBus, desktop.source.reads());
}

TEST(AtspiAXPlatformTest, ChildrenComeWithTheirAttributesInOneVisitToTheBus) {
    Desktop desktop(editor("report.txt - Mousepad", false));
    const auto window = desktop.reader().hostWindow(editorPID);
    ASSERT_NE(window, nullptr);
    const auto runs = desktop.busRuns;
    const auto children = window->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(desktop.busRuns, runs + 1);
    // The child's attributes were read with the list: no further hand-over, no question.
    const auto reads = desktop.source.reads();
    EXPECT_EQ(children.front()->role(), "AXToolbar");
    EXPECT_EQ(children.front()->frame(), (CaptureRect{10, 40, 800, 30}));
    EXPECT_EQ(desktop.busRuns, runs + 1);
    EXPECT_EQ(desktop.source.reads(), reads);
}

TEST(AtspiAXPlatformTest, TheMainWindowIsTheLastActiveFrameWhileADialogHasTheFocus) {
    Desktop desktop(editor("report.txt - Mousepad", true));
    const auto frame = desktop.window("frame");
    desktop.platform->noteEvent({.type = "window:activate", .source = frame, .pid = editorPID});
    const auto reader = desktop.reader();

    const auto window = reader.focusedWindow(editorPID);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "report.txt - Mousepad");
    const auto candidates = reader.candidateWindows(editorPID);
    ASSERT_EQ(candidates.size(), 1u);  // the dialog is skipped
    EXPECT_EQ(candidates.front()->title(), "report.txt - Mousepad");

    // Once the frame is gone there is no main window, and the dialog does not qualify.
    desktop.platform->noteEvent({.type = "window:destroy", .source = frame, .pid = editorPID});
    desktop.source.removeState(frame, AccessibleState::showing);
    EXPECT_EQ(reader.focusedWindow(editorPID), nullptr);
}

TEST(AtspiAXPlatformTest, TheDialogBelongsToTheFrameActivatedLastNotTheFirstOne) {
    Desktop desktop(editor("report.txt - Mousepad", true, "notes.md - Mousepad"));
    const auto reader = desktop.reader();
    const auto window = reader.focusedWindow(editorPID);
    ASSERT_NE(window, nullptr);  // no activation seen: the first shown frame
    EXPECT_EQ(window->title(), "report.txt - Mousepad");

    const auto notes = desktop.source.find("frame", "notes.md - Mousepad");
    desktop.platform->noteEvent({.type = "window:activate", .source = notes, .pid = editorPID});
    const auto behindDialog = reader.focusedWindow(editorPID);
    ASSERT_NE(behindDialog, nullptr);
    EXPECT_EQ(behindDialog->title(), "notes.md - Mousepad");
}

// A dialog opened for the window behind the one activated last belongs to its parent.
TEST(AtspiAXPlatformTest, TheDialogBelongsToItsParentWindowWhateverWasActivatedLast) {
    Desktop desktop(editor("report.txt - Mousepad", true, "notes.md - Mousepad"));
    const auto report = desktop.source.find("frame", "report.txt - Mousepad");
    desktop.platform->noteEvent({.type = "window:activate", .source = report, .pid = editorPID});
    desktop.dialogParent = "notes.md - Mousepad";
    const auto reader = desktop.reader();
    const auto window = reader.focusedWindow(editorPID);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "notes.md - Mousepad");

    // A parent the bus does not show (no frame of that name): the last activated, as before.
    desktop.dialogParent = "Preferences";
    EXPECT_EQ(reader.focusedWindow(editorPID)->title(), "report.txt - Mousepad");
}

TEST(AtspiAXPlatformTest, AFrameWithoutANameTakesTheWindowManagersTitle) {
    Desktop desktop(editor("", false));
    desktop.windowManagerTitle = "notes.md - Mousepad";
    const auto window = desktop.reader().hostWindow(editorPID);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "notes.md - Mousepad");
}

TEST(AtspiAXPlatformTest, TheMessagingTimeOutBoundsTheBusRequestsAndIsRestored) {
    Desktop desktop(editor("report.txt - Mousepad", false));
    ASSERT_NE(desktop.reader(0.25f).hostWindow(editorPID), nullptr);
    EXPECT_TRUE(desktop.timeouts.empty());  // the bus's own 250 ms already
    ASSERT_NE(desktop.reader(0.5f).hostWindow(editorPID), nullptr);
    ASSERT_FALSE(desktop.timeouts.empty());
    for (std::size_t i = 0; i + 1 < desktop.timeouts.size(); i += 2) {
        EXPECT_EQ(desktop.timeouts[i], 500);
        EXPECT_EQ(desktop.timeouts[i + 1], 250);
    }
}

TEST(AtspiAXPlatformTest, WithoutABusNothingIsTrustedOrAskedAndUnknownProcessesHaveNoWindows) {
    Desktop noBus(editor("report.txt - Mousepad", false), false);
    EXPECT_FALSE(noBus.reader().isProcessTrusted());
    EXPECT_EQ(noBus.platform->applicationElement(editorPID), nullptr);
    EXPECT_EQ(noBus.busRuns, 0);
    EXPECT_EQ(noBus.source.reads(), 0);

    Desktop desktop(editor("report.txt - Mousepad", false));
    EXPECT_EQ(desktop.reader().focusedWindow(999), nullptr);
    EXPECT_EQ(desktop.platform->applicationElement(0), nullptr);
}

// A browser's window: its navigation bar with the address field and a button, and a tab
// strip whose second tab is not shown yet.
nlohmann::json browser(std::string title, std::string address) {
    const nlohmann::json shown = {"enabled", "showing", "visible"};
    const nlohmann::json field = {
        {"role", "entry"},
        {"name", "Search or enter address"},
        {"states", {"editable", "enabled", "showing", "single-line"}},
        {"text", {{"text", address}, {"caret", 0}, {"selection", {0, 0}}}}};
    const nlohmann::json navigation = {
        {"role", "tool bar"},
        {"name", "Navigation"},
        {"states", shown},
        {"children", {{{"role", "push button"}, {"name", "Back"}, {"states", shown}}, field}}};
    const nlohmann::json tabs = {
        {"role", "page tab list"},
        {"states", shown},
        {"children",
         {{{"role", "page tab"}, {"name", "Guide"}, {"states", shown}},
          {{"role", "page tab"}, {"name", "News"}, {"states", {"enabled", "visible"}}}}}};
    return {{"role", "application"},
            {"name", "Firefox"},
            {"pid", editorPID},
            {"toolkit", "Gecko"},
            {"children",
             {{{"role", "frame"},
               {"name", title},
               {"states", {"active", "enabled", "showing", "visible"}},
               {"children", {navigation, tabs}}}}}};
}

// What one capture reads: the window's title, its address field's value and the names of
// the shown tabs, walking the tree as the providers do.
struct Reading {
    std::optional<std::string> title;
    std::optional<std::string> address;
    std::vector<std::string> tabs;
};
std::optional<Reading> readBrowser(const Desktop& desktop) {
    const auto window = desktop.reader().hostWindow(editorPID);
    if (!window)
        return std::nullopt;
    Reading reading{window->title(), std::nullopt, {}};
    std::vector<AXNodePtr> queue{window};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto node = queue[i];
        if (node->role() == "AXTextField")
            reading.address = node->value();
        for (const auto& child : node->children()) {
            if (node->role() == "AXTabGroup")
                reading.tabs.push_back(child->title().value_or(""));
            queue.push_back(child);
        }
    }
    return reading;
}

TEST(AtspiAXPlatformTest, EachCaptureReadsTheBrowserAfreshWhateverAnEarlierOneRead) {
    Desktop desktop(browser("Guide — Mozilla Firefox", "https://docs.example/guide"));
    desktop.source.together = true;
    // Twice alike first: the second capture is the one that lists children ahead.
    for (int pass = 0; pass < 2; ++pass) {
        const auto first = readBrowser(desktop);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->title, "Guide — Mozilla Firefox");
        EXPECT_EQ(first->address, "https://docs.example/guide");
        EXPECT_EQ(first->tabs.size(), 1u);
    }

    // Another tab in front with another address: the next capture sees all of it.
    const auto window = desktop.source.find("frame");
    desktop.source.setName(window, "News — Mozilla Firefox");
    desktop.source.setTextValue(desktop.source.find("entry"), "https://news.example/today");
    desktop.source.addState(desktop.source.find("page tab", "News"), AccessibleState::showing);
    const auto second = readBrowser(desktop);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "News — Mozilla Firefox");
    EXPECT_EQ(second->address, "https://news.example/today");
    EXPECT_EQ(second->tabs.size(), 2u);

    // The tab closed again, then the window: nothing of them is read any more.
    desktop.source.removeState(desktop.source.find("page tab", "News"), AccessibleState::showing);
    const auto third = readBrowser(desktop);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->tabs.size(), 1u);
    desktop.source.removeState(window, AccessibleState::showing);
    EXPECT_EQ(readBrowser(desktop), std::nullopt);
}

TEST(AtspiAXPlatformTest, TheTrustIsAskedOnceASecondAndAChangeIsSeenAfterThat) {
    FakeAtspiSource source;
    source.addApplication(editor("report.txt - Mousepad", false));
    AtspiAXTree tree(source, noDialogFolders());
    int asked = 0;
    bool trusted = true;
    auto now = std::chrono::steady_clock::now();
    AtspiAXPlatform::Seams seams;
    seams.tree = &tree;
    seams.trusted = [&] {
        ++asked;
        return trusted;
    };
    seams.now = [&] { return now; };
    AtspiAXPlatform platform(std::move(seams));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(platform.isProcessTrusted());
    EXPECT_EQ(asked, 1);
    trusted = false;
    now += AtspiAXPlatform::trustReuse - std::chrono::milliseconds(1);
    EXPECT_TRUE(platform.isProcessTrusted());
    now += std::chrono::milliseconds(1);
    EXPECT_FALSE(platform.isProcessTrusted());
    EXPECT_EQ(asked, 2);
    // A clock that went back does not make an old answer new.
    now -= std::chrono::seconds(10);
    trusted = true;
    EXPECT_TRUE(platform.isProcessTrusted());
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace wayrune
