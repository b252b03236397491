// GTK 4's own file chooser dialog, over the trees recorded from the GTK 4.8 fixture
// (Tests/Desktop/gtk4-file-dialog.py): a dialog whose objects never report SHOWING or
// ACTIVE, whose hidden stack pages and scrolled-out path buttons are kept without a size,
// and whose positions are relative to the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

const std::set<std::string> recordedFolders{
    "/", "/tmp", "/tmp/wayrune-run", recordedHome, recordedHome + "/w", recordedFolder};
// Where the window manager put the fixture's window.
constexpr AtspiRect clientWindow{232, 320, 815, 360};

struct Gtk4Dialog : ::testing::Test {
    FakeAtspiSource source;
    AtspiNode app = 0;
    std::int32_t pid = 0;
    std::unique_ptr<AtspiAXTree> tree;

    void load(const std::string& name, std::set<std::string> folders = recordedFolders) {
        const auto recorded = recordedTree(name);
        pid = recorded.value("pid", 0);
        app = source.addApplication(recorded);
        auto options = treeOptions(std::move(folders));
        options.windowFrame = [this](std::int32_t owner,
                                     const std::string& title) -> std::optional<AtspiRect> {
            if (owner == pid && title.starts_with("GTK4 "))
                return clientWindow;
            return std::nullopt;
        };
        tree = std::make_unique<AtspiAXTree>(source, std::move(options));
    }
    AtspiNode window() { return tree->windows(app).front(); }
    void activate(AtspiNode node, bool active = true) {
        tree->noteEvent({"object:state-changed:active", node, pid, active ? 1 : 0, 0, 0});
    }
    std::vector<AtspiNode> reachable(AtspiNode root) {
        std::vector<AtspiNode> result;
        std::vector<AtspiNode> stack{root};
        while (!stack.empty()) {
            const auto node = stack.back();
            stack.pop_back();
            result.push_back(node);
            for (const auto child : tree->children(node))
                stack.push_back(child);
        }
        return result;
    }
    AtspiNode withIdentifier(std::string_view identifier) {
        for (const auto node : reachable(window())) {
            if (tree->attributes(node).identifier == identifier)
                return node;
        }
        return 0;
    }
    bool isReachable(AtspiNode node) {
        const auto all = reachable(window());
        return std::find(all.begin(), all.end(), node) != all.end();
    }
    // The path button whose label reads `label`.
    AtspiNode pathButton(std::string_view label) {
        return source.parent(source.find("label", label, source.find("filler", "GtkPathBar")));
    }
};

TEST_F(Gtk4Dialog, PresentsTheSaveDialogAsTheSystemSaveDialog) {
    load("gtk4-save");
    ASSERT_EQ(tree->application(pid), app);
    ASSERT_EQ(tree->windows(app).size(), 1u);
    const auto dialog = window();
    // Only its event tells that the window is active.
    EXPECT_EQ(tree->focusedWindow(app), 0u);
    activate(dialog);
    EXPECT_EQ(tree->focusedWindow(app), dialog);

    const auto root = tree->attributes(dialog);
    EXPECT_EQ(root.role, "AXWindow");
    EXPECT_EQ(root.subrole, "AXDialog");
    EXPECT_EQ(root.title, "GTK4 save");
    EXPECT_EQ(root.identifier, "save-panel");
    EXPECT_EQ(root.document, "file://" + recordedFolder);
    EXPECT_EQ(root.frame, clientWindow);

    const auto field = withIdentifier("saveAsNameTextField");
    ASSERT_NE(field, 0u);
    const auto name = tree->attributes(field);
    EXPECT_EQ(name.role, "AXTextField");
    EXPECT_EQ(name.title, "Name:");
    EXPECT_EQ(name.value, "report.txt");
    EXPECT_TRUE(name.focused);
    EXPECT_EQ(tree->focusedElement(app), field);
    // GTK selects the name without its extension.
    EXPECT_EQ(tree->text(field)->selectionLength, 6);

    const auto ok = withIdentifier("OKButton");
    ASSERT_NE(ok, 0u);
    const auto save = tree->attributes(ok);
    EXPECT_EQ(save.title, "Save");
    // Placed on the screen from within the window.
    ASSERT_TRUE(save.frame);
    EXPECT_EQ(save.frame->x, clientWindow.x + 760);
    EXPECT_EQ(save.frame->y, clientWindow.y + 325);
    EXPECT_EQ(tree->attributes(withIdentifier("CancelButton")).title, "Cancel");
    const auto sidebar = source.find("list", "GtkListBox");
    EXPECT_EQ(tree->attributes(sidebar).description, "sidebar");
}

TEST_F(Gtk4Dialog, PresentsTheOpenDialogWithoutANameField) {
    load("gtk4-open");
    const auto root = tree->attributes(window());
    EXPECT_EQ(root.subrole, "AXDialog");
    EXPECT_EQ(root.identifier, "open-panel");
    EXPECT_EQ(root.document, "file://" + recordedFolder);
    EXPECT_EQ(tree->attributes(withIdentifier("OKButton")).title, "Open");
    EXPECT_EQ(withIdentifier("saveAsNameTextField"), 0u);
}

TEST_F(Gtk4Dialog, ListsOnlyWhatIsOnScreen) {
    load("gtk4-save");
    // The "Other Locations" page and the search entry are kept, visible, without a size.
    EXPECT_FALSE(isReachable(source.find("text", "Connect to Server")));
    EXPECT_FALSE(isReachable(source.find("entry", "GtkSearchEntry")));
    EXPECT_FALSE(isReachable(source.find("label", "tmp")));  // scrolled out of the bar
    EXPECT_TRUE(isReachable(source.find("label", "home")));
    EXPECT_TRUE(isReachable(source.find("push button", "_Save Save")));
}

TEST_F(Gtk4Dialog, FollowsThePathBarAndNeverGuessesTheFolder) {
    load("gtk4-save");
    const auto dialog = window();
    // Up one folder: the deeper button stays in the bar, no longer pressed.
    source.removeState(pathButton("x"), AccessibleState::pressed);
    source.addState(pathButton("w"), AccessibleState::pressed);
    EXPECT_EQ(tree->attributes(dialog).document, "file://" + recordedHome + "/w");

    // The location entry took the bar's place: no folder rather than the bar's old one.
    const auto bar = source.find("filler", "GtkPathBar");
    source.removeState(bar, AccessibleState::visible);
    EXPECT_EQ(tree->attributes(dialog).document, std::nullopt);
}

TEST_F(Gtk4Dialog, GivesNoFolderTheFileSystemDoesNotConfirm) {
    load("gtk4-save", {"/", "/tmp"});
    EXPECT_EQ(tree->attributes(window()).document, std::nullopt);
    EXPECT_EQ(tree->attributes(window()).identifier, "save-panel");
}

TEST_F(Gtk4Dialog, ForgetsTheActiveWindowWhenItIsDeactivatedOrGone) {
    load("gtk4-save");
    const auto dialog = window();
    activate(dialog);
    activate(dialog, false);
    EXPECT_EQ(tree->focusedWindow(app), 0u);
    activate(dialog);
    tree->noteEvent({"object:state-changed:defunct", dialog, pid, 1, 0, 0});
    EXPECT_EQ(tree->focusedWindow(app), 0u);
}

TEST_F(Gtk4Dialog, AnotherDialogWithoutAPressedPathButtonIsNoFileDialog) {
    load("gtk4-save");
    source.removeState(pathButton("x"), AccessibleState::pressed);
    const auto root = tree->attributes(window());
    EXPECT_EQ(root.identifier, "");
    EXPECT_EQ(root.document, std::nullopt);
    EXPECT_EQ(tree->dialogOf(window()), nullptr);
}

TEST_F(Gtk4Dialog, IsNotTakenForAnotherToolkitsDialog) {
    auto recorded = recordedTree("gtk4-save");
    recorded["toolkitVersion"] = "3.24.38";  // the same shape from GTK 3 is not GTK 4's
    const auto other = source.addApplication(recorded);
    AtspiAXTree plain(source, treeOptions(recordedFolders));
    EXPECT_TRUE(plain.windows(other).empty());  // GTK 3 reports SHOWING; this has none
}

}  // namespace
}  // namespace wayrune
