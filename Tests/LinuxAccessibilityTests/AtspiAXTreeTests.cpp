#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

const std::set<std::string> recordedFolders{"/tmp", "/tmp/wayrune-run", recordedHome,
                                            recordedHome + "/w", recordedFolder};

struct Loaded {
    FakeAtspiSource source;
    AtspiNode app = 0;
    std::int32_t pid = 0;
};

void load(Loaded& loaded, const std::string& name) {
    const auto tree = recordedTree(name);
    loaded.pid = tree.value("pid", 0);
    loaded.app = loaded.source.addApplication(tree);
}

// Every object under `root`, as the scanner would reach it through shown children.
std::vector<AtspiNode> reachable(AtspiAXTree& tree, AtspiNode root) {
    std::vector<AtspiNode> result;
    std::vector<AtspiNode> stack{root};
    while (!stack.empty()) {
        const auto node = stack.back();
        stack.pop_back();
        result.push_back(node);
        for (const auto child : tree.children(node))
            stack.push_back(child);
    }
    return result;
}

AtspiNode withIdentifier(AtspiAXTree& tree, AtspiNode root, std::string_view identifier) {
    for (const auto node : reachable(tree, root)) {
        if (tree.attributes(node).identifier == identifier)
            return node;
    }
    return 0;
}

TEST(AtspiAXTreeTest, PresentsZenitysSaveDialogAsTheSystemSaveDialog) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    ASSERT_EQ(tree.application(loaded.pid), loaded.app);
    const auto windows = tree.windows(loaded.app);
    ASSERT_EQ(windows.size(), 1u);
    const auto window = windows.front();
    EXPECT_EQ(tree.focusedWindow(loaded.app), window);

    const auto root = tree.attributes(window);
    EXPECT_EQ(root.role, "AXWindow");
    EXPECT_EQ(root.subrole, "AXDialog");
    EXPECT_EQ(root.title, "Save report");
    EXPECT_EQ(root.identifier, "save-panel");
    EXPECT_EQ(root.document, "file://" + recordedFolder);
    EXPECT_EQ(root.frame, (AtspiRect{91, 88, 1098, 847}));

    const auto field = withIdentifier(tree, window, "saveAsNameTextField");
    ASSERT_NE(field, 0u);
    const auto name = tree.attributes(field);
    EXPECT_EQ(name.role, "AXTextField");
    EXPECT_EQ(name.title, "Name:");  // from the label beside it
    EXPECT_EQ(name.value, "report.txt");
    EXPECT_TRUE(name.focused);
    EXPECT_EQ(tree.focusedElement(loaded.app), field);

    const auto ok = withIdentifier(tree, window, "OKButton");
    const auto cancel = withIdentifier(tree, window, "CancelButton");
    ASSERT_NE(ok, 0u);
    ASSERT_NE(cancel, 0u);
    EXPECT_EQ(tree.attributes(ok).title, "OK");
    EXPECT_EQ(tree.attributes(cancel).title, "Cancel");

    // The places list is the sidebar, so its selected row never counts as a choice.
    const auto nodes = reachable(tree, window);
    const auto sidebar = std::find_if(nodes.begin(), nodes.end(), [&](AtspiNode node) {
        return tree.attributes(node).description == "sidebar";
    });
    ASSERT_NE(sidebar, nodes.end());
    EXPECT_EQ(tree.attributes(*sidebar).role, "AXList");
}

TEST(AtspiAXTreeTest, ListsOnlyShownObjects) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    const auto window = tree.windows(loaded.app).front();
    const auto hidden = loaded.source.find("label", "New bookmark");
    ASSERT_NE(hidden, 0u);  // in the recorded tree, but not shown
    const auto nodes = reachable(tree, window);
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), hidden), 0);
    for (const auto node : nodes)
        EXPECT_TRUE(loaded.source.states(node).has(AccessibleState::showing));
    // One text field only: the popovers' hidden "Name" fields stay out of the classifier's way.
    const auto fields = std::count_if(nodes.begin(), nodes.end(), [&](AtspiNode node) {
        return tree.attributes(node).role == "AXTextField";
    });
    EXPECT_EQ(fields, 1);
}

// What an object holds is read, never more than the most read per object, whatever count
// it claims; listed at once or child by child.
TEST(AtspiAXTreeTest, ReadsTheChildrenAnObjectHoldsNotTheCountItClaims) {
    constexpr auto claimsAll = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::optional<std::int32_t> claimed;
        int held;
        std::size_t read;
    } cases[] = {
        {claimsAll, 0, 0},
        {claimsAll, 3, 3},
        {std::nullopt, 5, 5},
        {std::nullopt, 1000, AtspiSource::maxChildren},
    };
    for (const bool together : {false, true}) {
        for (const auto& [claimed, held, read] : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (together ? "listed, " : "by index, ") << claimed.value_or(held)
                         << " claimed, " << held << " held");
            nlohmann::json panel{{"role", "panel"}, {"states", {"showing", "visible"}}};
            if (claimed)
                panel["childCount"] = *claimed;
            for (int i = 0; i < held; ++i)
                panel["children"].push_back({{"role", "label"}, {"states", {"showing"}}});
            nlohmann::json window{{"role", "frame"}, {"states", {"active", "showing", "visible"}}};
            window["children"].push_back(panel);
            nlohmann::json application{{"role", "application"}, {"pid", 4242}};
            application["children"].push_back(window);
            FakeAtspiSource source;
            source.together = together;
            source.addApplication(application);
            AtspiAXTree tree(source, treeOptions(recordedFolders));
            const auto object = source.find("panel");
            const auto before = source.reads();
            EXPECT_EQ(tree.children(object).size(), read);
            EXPECT_LT(source.reads() - before, static_cast<std::int64_t>(4 * read + 16));
        }
    }
}

TEST(AtspiAXTreeTest, PresentsZenitysOpenDialogWithoutANameField) {
    Loaded loaded;
    load(loaded, "zenity-open");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    const auto window = tree.windows(loaded.app).front();
    const auto root = tree.attributes(window);
    EXPECT_EQ(root.identifier, "open-panel");
    EXPECT_EQ(root.document, "file://" + recordedFolder);
    EXPECT_EQ(withIdentifier(tree, window, "saveAsNameTextField"), 0u);
    EXPECT_NE(withIdentifier(tree, window, "OKButton"), 0u);
}

TEST(AtspiAXTreeTest, FollowsThePathBarAndNeverGuessesTheFolder) {
    Loaded loaded;
    load(loaded, "zenity-save");
    auto folders = recordedFolders;
    AtspiAXTree tree(loaded.source, treeOptions(folders));
    const auto window = tree.windows(loaded.app).front();
    const auto x = loaded.source.find("toggle button", "x");
    const auto w = loaded.source.find("toggle button", "w");
    // The user goes up one folder: "x" stays listed as a forward button.
    loaded.source.removeState(x, AccessibleState::checked);
    loaded.source.addState(w, AccessibleState::checked);
    EXPECT_EQ(tree.attributes(window).document, "file://" + recordedHome + "/w");

    // A folder the file system does not confirm is no folder at all.
    AtspiAXTree unconfirmed(loaded.source, treeOptions({"/tmp"}));
    EXPECT_EQ(unconfirmed.attributes(window).document, std::nullopt);

    // GTK takes the path bar away while the Open dialog's location entry shows.
    const auto pathBar = loaded.source.parent(w);
    loaded.source.removeState(pathBar, AccessibleState::showing);
    EXPECT_EQ(tree.attributes(window).document, std::nullopt);
    EXPECT_EQ(tree.attributes(window).identifier, "save-panel");  // still the same dialog
    loaded.source.addState(pathBar, AccessibleState::showing);
    EXPECT_EQ(tree.attributes(window).document, "file://" + recordedHome + "/w");
}

TEST(AtspiAXTreeTest, PlacesAPathBarThatStartsAtHome) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree::Options options = treeOptions({"/home/ann/w/x"});
    options.home = "/home/ann";
    AtspiAXTree tree(loaded.source, options);
    // The bar lists x, w, home (renamed after this home), then folders above it.
    loaded.source.setName(loaded.source.find("toggle button", "home"), "ann");
    EXPECT_EQ(tree.attributes(tree.windows(loaded.app).front()).document, "file:///home/ann/w/x");
}

TEST(AtspiAXTreeTest, PresentsQtsOwnDialogs) {
    for (const auto& [name, identifier, accept] : {std::tuple{"qt-save", "save-panel", "Save"},
                                                   std::tuple{"qt-open", "open-panel", "Open"}}) {
        SCOPED_TRACE(name);
        Loaded loaded;
        load(loaded, name);
        AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
        const auto window = tree.windows(loaded.app).front();
        const auto root = tree.attributes(window);
        EXPECT_EQ(root.subrole, "AXDialog");
        EXPECT_EQ(root.identifier, identifier);
        EXPECT_EQ(root.document, "file://" + recordedFolder);
        const auto ok = withIdentifier(tree, window, "OKButton");
        ASSERT_NE(ok, 0u);
        EXPECT_EQ(tree.attributes(ok).title, accept);
        EXPECT_NE(withIdentifier(tree, window, "CancelButton"), 0u);
        const bool save = std::string(identifier) == "save-panel";
        const auto field = withIdentifier(tree, window, "saveAsNameTextField");
        EXPECT_EQ(field != 0, save);
        if (save) {
            EXPECT_EQ(tree.attributes(field).value, "report.txt");
            EXPECT_EQ(tree.attributes(field).title, "File name:");
        }
        // "Look in" shows the full path; presented like the system's pop-up, by the
        // folder's name, while the path is the window's document.
        const auto lookIn = loaded.source.find("combo box", recordedFolder);
        EXPECT_EQ(tree.attributes(lookIn).role, "AXPopUpButton");
        EXPECT_EQ(tree.attributes(lookIn).value, "x");
        EXPECT_EQ(tree.attributes(loaded.source.find("list", "Sidebar")).description, "sidebar");
    }
}

// Qt's "Look in" is both the window's document and a pop-up of the dialog. A folder change
// between the two reads of one pass must not set them at odds, or the folder reads as
// unknown for that pass.
TEST(AtspiAXTreeTest, ReadsQtsLookInOncePerPass) {
    Loaded loaded;
    load(loaded, "qt-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    const auto window = tree.windows(loaded.app).front();
    const auto lookIn = loaded.source.find("combo box", recordedFolder);
    EXPECT_EQ(tree.attributes(window).document, "file://" + recordedFolder);
    loaded.source.setName(lookIn, recordedHome + "/w");
    EXPECT_EQ(tree.attributes(lookIn).value, "x");
    // The next pass reads it again, window first.
    EXPECT_EQ(tree.attributes(window).document, "file://" + recordedHome + "/w");
    EXPECT_EQ(tree.attributes(lookIn).value, "w");
}

TEST(AtspiAXTreeTest, QtDialogWithARelabelledAcceptButtonKeepsTheModeItStates) {
    // "Demo Only" names neither mode: without a stated mode the dialog reads as an Open
    // dialog (no name field tag); with it, as the Save dialog it is.
    for (const bool stated : {false, true}) {
        SCOPED_TRACE(stated);
        auto recorded = recordedTree("qt-save");
        if (stated)
            recorded["children"][0]["attributes"] = {{"accept-mode", "save"}};
        Loaded loaded;
        loaded.app = loaded.source.addApplication(recorded);
        loaded.source.setName(loaded.source.find("push button", "Save"), "Demo Only");
        AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
        const auto window = tree.windows(loaded.app).front();
        EXPECT_EQ(tree.attributes(window).identifier, stated ? "save-panel" : "open-panel");
        EXPECT_EQ(withIdentifier(tree, window, "saveAsNameTextField") != 0, stated);
        EXPECT_EQ(tree.attributes(withIdentifier(tree, window, "OKButton")).title, "Demo Only");
    }
}

// A small dialog with a "Name:" text field (the recorded GTK 4 trees are in
// Gtk4DialogTests.cpp).
nlohmann::json gtk4SaveDialog() {
    using nlohmann::json;
    const auto pathButton = [](const char* label, bool pressed) {
        json states = json::array({"showing", "visible", "sensitive", "enabled"});
        if (pressed)
            states.push_back("pressed");
        return json{
            {"role", "push button"},
            {"name", "GtkToggleButton"},
            {"states", states},
            {"children",
             json::array(
                 {{{"role", "label"}, {"name", label}, {"states", json::array({"showing"})}}})}};
    };
    const json shown = json::array({"showing", "visible", "sensitive", "enabled"});
    return {
        {"role", "application"},
        {"name", "gtk4-fixture"},
        {"pid", 4242},
        {"toolkit", "GTK"},
        {"children",
         json::array(
             {{{"role", "filler"},
               {"name", "GTK4 Save"},
               {"states", json::array({"showing", "active"})},
               {"extents", {10, 20, 800, 600}},
               {"children",
                json::array(
                    {{{"role", "text"},
                      {"name", "Name:"},
                      {"states",
                       json::array({"showing", "editable", "focused", "sensitive", "enabled"})},
                      {"editable", true},
                      {"text", {{"text", "report.txt"}, {"caret", 10}, {"selection", {0, 6}}}}},
                     {{"role", "panel"},
                      {"states", shown},
                      {"children", json::array({pathButton("tmp", false), pathButton("w", false),
                                                pathButton("x", true)})}},
                     {{"role", "push button"}, {"name", "_Cancel Cancel"}, {"states", shown}},
                     {{"role", "push button"}, {"name", "_Save Save"}, {"states", shown}}})}}})}};
}

TEST(AtspiAXTreeTest, TellsChromiumsInProcessDialogApart) {
    auto tree = recordedTree("zenity-save");
    tree["name"] = "chromium";
    FakeAtspiSource source;
    const auto app = source.addApplication(tree);
    AtspiAXTree ax(source, treeOptions(recordedFolders));
    const auto window = ax.windows(app).front();
    const auto* dialog = ax.dialogOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->toolkit, DialogToolkit::chromium);
    EXPECT_TRUE(dialog->save);
}

// Chromium's own dialogs, recorded: its Save dialog marks no default button and its Open
// dialog marks Cancel, so the accept button is told by its word. Every browser of the
// family is known by the accessibility layer it brings, whatever it is called.
TEST(AtspiAXTreeTest, PresentsChromiumsOwnDialogsWithTheirAcceptButtons) {
    const struct {
        const char* tree;
        const char* application;
        bool save;
        const char* accept;
        const char* folder;
    } cases[] = {
        {"chromium-save", "chromium", true, "Save", "/tmp/wayrune-run/home/Downloads"},
        {"chromium-open", "chromium", false, "Open", "/tmp/wayrune-run/home"},
        {"chromium-open", "brave", false, "Open", "/tmp/wayrune-run/home"},
        // The application's name unanswered: its toolkit tells.
        {"chromium-open", "", false, "Open", "/tmp/wayrune-run/home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " of " + c.application);
        auto recorded = recordedTree(c.tree);
        recorded["name"] = c.application;
        FakeAtspiSource source;
        const auto app = source.addApplication(recorded);
        AtspiAXTree tree(source, treeOptions({"/tmp", "/tmp/wayrune-run", recordedHome,
                                              recordedHome + "/Downloads"}));
        const auto windows = tree.windows(app);
        ASSERT_EQ(windows.size(), 1u);
        const auto window = windows.front();
        const auto* dialog = tree.dialogOf(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->toolkit, DialogToolkit::chromium);
        EXPECT_EQ(dialog->save, c.save);
        const auto root = tree.attributes(window);
        EXPECT_EQ(root.identifier, c.save ? "save-panel" : "open-panel");
        EXPECT_EQ(root.document, std::string("file://") + c.folder);
        EXPECT_EQ(tree.attributes(withIdentifier(tree, window, "OKButton")).title, c.accept);
        EXPECT_EQ(tree.attributes(withIdentifier(tree, window, "CancelButton")).title, "Cancel");
    }
}

// A browser busy building its dialog may answer neither its name nor its toolkit: its
// dialog is not taken for a plain GTK one meanwhile (that choice would stay with the
// window), and once the toolkit answers it is Chromium's.
TEST(AtspiAXTreeTest, LeavesADialogOfAnUnansweredToolkitUndecided) {
    auto recorded = recordedTree("chromium-open");
    recorded["name"] = "";
    recorded["toolkit"] = "";
    FakeAtspiSource source;
    const auto app = source.addApplication(recorded);
    AtspiAXTree tree(source, treeOptions({"/tmp", "/tmp/wayrune-run", recordedHome}));
    const auto windows = tree.windows(app);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(tree.dialogOf(windows.front()), nullptr);
}

TEST(AtspiAXTreeTest, KeepsWindowsThatOnlyEventsName) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    const auto window = loaded.source.childAt(loaded.app, 0);
    // Chromium's application is not among the desktop's children.
    loaded.source.removeApplication(loaded.app);
    EXPECT_EQ(tree.application(loaded.pid), 0u);
    const AtspiEvent created{"window:create", window, loaded.pid, 0, 0, 0};
    tree.noteEvent(created);
    EXPECT_EQ(tree.application(loaded.pid), loaded.app);
}

TEST(AtspiAXTreeTest, AnApplicationThatLeftTheBusHasNoWindows) {
    Loaded loaded;
    load(loaded, "zenity-save");
    const auto desktop = loaded.source.addApplication(
        {{"role", "desktop frame"}, {"pid", 1}, {"children", nlohmann::json::array()}});
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    ASSERT_EQ(tree.windows(tree.application(loaded.pid)).size(), 1u);
    // The process is still ending, and the library still remembers its objects.
    tree.noteEvent({"object:children-changed:remove", desktop, 1, 0, 0, loaded.app});
    loaded.source.removeApplication(loaded.app);
    EXPECT_EQ(tree.application(loaded.pid), loaded.app);
    EXPECT_TRUE(tree.windows(loaded.app).empty());
}

TEST(AtspiAXTreeTest, NeverReadsItsOwnProcess) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders, loaded.pid));
    const auto window = loaded.source.childAt(loaded.app, 0);
    EXPECT_EQ(tree.application(loaded.pid), 0u);
    EXPECT_TRUE(tree.windows(loaded.app).empty());
    EXPECT_EQ(tree.attributes(window), AtspiAXAttributes{});
    EXPECT_TRUE(tree.children(window).empty());
}

TEST(AtspiAXTreeTest, ReadsTextSelectionsInUTF16Units) {
    auto dialog = gtk4SaveDialog();
    auto& text = dialog["children"][0]["children"][0]["text"];
    text = {{"text", "\xF0\x9F\x98\x80report.txt"}, {"caret", 7}, {"selection", {1, 7}}};
    FakeAtspiSource source;
    const auto app = source.addApplication(dialog);
    AtspiAXTree tree(source, treeOptions({}));
    const auto field = source.find("text");
    const auto state = tree.text(field);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selectionLocation, 2);  // after the emoji's two units
    EXPECT_EQ(state->selectionLength, 6);
    (void)app;
}

TEST(AtspiAXTreeTest, TracksTheFocusFromEvents) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    const auto field = loaded.source.find("text");
    const auto ok = loaded.source.find("push button", "OK");
    loaded.source.removeState(field, AccessibleState::focused);
    loaded.source.addState(ok, AccessibleState::focused);
    tree.noteEvent({"object:state-changed:focused", ok, loaded.pid, 1, 0, 0});
    const auto before = loaded.source.reads();
    EXPECT_EQ(tree.focusedElement(loaded.app), ok);
    EXPECT_LT(loaded.source.reads() - before, 10);  // no walk of the dialog
}

TEST(AtspiAXTreeTest, AnEventDeliveredWhileItAsksChangesNothingItHolds) {
    Loaded loaded;
    load(loaded, "zenity-save");
    AtspiAXTree tree(loaded.source, treeOptions(recordedFolders));
    // The driver's handler asks the tree again from within the event.
    loaded.source.setEventHandler([&](const AtspiEvent&) { tree.application(loaded.pid); });
    ASSERT_EQ(tree.application(loaded.pid), loaded.app);
    loaded.source.removeApplication(loaded.app);
    loaded.source.emitWithinNextStates({"object:state-changed:defunct", loaded.app, loaded.pid});
    EXPECT_EQ(tree.application(loaded.pid), 0u);

    // The dialog's window goes while its folder is being read.
    Loaded other;
    load(other, "zenity-save");
    AtspiAXTree second(other.source, treeOptions({}));
    other.source.setEventHandler([&](const AtspiEvent& event) { second.noteEvent(event); });
    const auto window = second.windows(other.app).front();
    ASSERT_EQ(second.attributes(window).identifier, "save-panel");
    other.source.emitWithinNextStates({"window:destroy", window, other.pid}, 1);
    EXPECT_EQ(second.attributes(window).document, std::nullopt);
}

TEST(AtspiAXTreeTest, GtksOwnSelectionInTheOpenDialogIsNotTheUsers) {
    Loaded loaded;
    load(loaded, "zenity-open");
    // The user's last key or click, as the X11 session tells it: none yet.
    std::optional<std::chrono::steady_clock::time_point> userInput;
    auto options = treeOptions(recordedFolders);
    options.secondsSinceUserInput = [&] {
        if (!userInput)
            return std::nan("");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - *userInput).count();
    };
    AtspiAXTree tree(loaded.source, options);
    const auto window = tree.windows(loaded.app).front();
    const auto files = loaded.source.find("table", "Files");
    ASSERT_EQ(loaded.source.selectedChildren(files).size(), 4u);  // GTK's first row

    // The dialog appears showing its folder with the first row selected by GTK.
    EXPECT_EQ(tree.attributes(window).document, "file://" + recordedFolder);
    EXPECT_TRUE(tree.selectedChildren(files).empty());

    // The user clicks in the dialog: the selection is theirs from now on.
    userInput = std::chrono::steady_clock::now();
    EXPECT_EQ(tree.selectedChildren(files), loaded.source.selectedChildren(files));

    // GTK shows another folder and selects its first row again: not the user's, though
    // the user did click before.
    loaded.source.removeState(loaded.source.find("toggle button", "x"), AccessibleState::checked);
    loaded.source.addState(loaded.source.find("toggle button", "w"), AccessibleState::checked);
    EXPECT_TRUE(tree.selectedChildren(files).empty());
    userInput = std::chrono::steady_clock::now();
    EXPECT_EQ(tree.selectedChildren(files).size(), 4u);

    // Without the user's input known, every selection is reported as the bus gives it.
    AtspiAXTree withoutInput(loaded.source, treeOptions(recordedFolders));
    EXPECT_EQ(withoutInput.selectedChildren(files).size(), 4u);
}

}  // namespace
}  // namespace wayrune
