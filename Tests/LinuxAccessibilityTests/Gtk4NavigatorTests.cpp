// GTK 4's navigator over the recorded GTK 4 dialogs, with a keyboard that records the keys
// and plays GTK's part on the fake bus: typed text lands in the focused field, GTK may
// complete it inline.
#include <gtest/gtest.h>

#include "LinuxAccessibility/Toolkits/Gtk4Navigator.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

constexpr const char* target = "/tmp/wayrune-run/home/w/target";

struct Gtk4NavigatorTest : ::testing::Test {
    FakeAtspiSource source;
    AtspiNode window = 0;
    std::optional<RecognisedDialog> dialog;
    std::vector<std::string> keys;
    // What GTK does with the typed text: here it shows it as typed.
    std::function<void(AtspiNode, const std::string&)> onType =
        [this](AtspiNode field, const std::string& text) { source.setTextValue(field, text); };
    AtspiNode typingInto = 0;  // the field that has the keyboard focus
    bool postingFails = false;

    void load(const std::string& name, nlohmann::json recorded = nullptr) {
        if (recorded.is_null())
            recorded = recordedTree(name);
        const auto app = source.addApplication(recorded);
        window = source.childAt(app, 0);
        dialog = ToolkitDialogs::recognise(source, window, "", englishWords());
        ASSERT_TRUE(dialog);
        typingInto = dialog->nameField;
    }
    Gtk4Keyboard keyboard() {
        const auto key = [this](const char* name) {
            return [this, name] {
                keys.push_back(name);
                return !postingFails;
            };
        };
        Gtk4Keyboard keyboard;
        keyboard.selectAll = key("ctrl+a");
        keyboard.showLocation = key("ctrl+l");
        keyboard.confirm = key("return");
        keyboard.deleteBackward = [this] {
            keys.push_back("backspace");
            const auto text = source.text(typingInto);
            if (text && text->selectionEnd > text->selectionStart) {
                source.setTextValue(
                    typingInto,
                    text->text.substr(0, static_cast<std::size_t>(text->selectionStart)));
            }
            return true;
        };
        keyboard.type = [this](const std::string& text) {
            keys.push_back("type " + text);
            if (postingFails)
                return false;
            onType(typingInto, text);
            return true;
        };
        keyboard.wait = [](double) {};
        return keyboard;
    }
};

TEST_F(Gtk4NavigatorTest, SaveTypesTheFolderWithATrailingSlashThenReturn) {
    load("gtk4-save");
    ASSERT_TRUE(Gtk4Navigator::canNavigate(*dialog));
    EXPECT_TRUE(Gtk4Navigator::navigate(source, *dialog, target, keyboard()));
    EXPECT_EQ(keys,
              (std::vector<std::string>{"ctrl+a", std::string("type ") + target + "/", "return"}));
}

TEST_F(Gtk4NavigatorTest, DeletesAnInlineCompletionBeforeReturn) {
    load("gtk4-save");
    // The folder's only file, completed after the typed path and selected.
    onType = [this](AtspiNode field, const std::string& text) {
        source.setTextValue(field, text + "b.txt");
        source.setSelection(field, static_cast<std::int64_t>(text.size()),
                            static_cast<std::int64_t>(text.size()) + 5);
    };
    EXPECT_TRUE(Gtk4Navigator::navigate(source, *dialog, target, keyboard()));
    EXPECT_EQ(keys, (std::vector<std::string>{"ctrl+a", std::string("type ") + target + "/",
                                              "backspace", "return"}));
    EXPECT_EQ(source.text(dialog->nameField)->text, std::string(target) + "/");
}

TEST_F(Gtk4NavigatorTest, NeverPressesReturnOnTextItDidNotType) {
    load("gtk4-save");
    const std::vector<std::pair<const char*, std::function<void(AtspiNode, const std::string&)>>>
        cases{
            {"a key lost",
             [this](AtspiNode field, const std::string& text) {
                 source.setTextValue(field, text.substr(0, 5));
             }},
            {"unselected text after it",
             [this](AtspiNode field, const std::string& text) {
                 source.setTextValue(field, text + "x");
             }},
        };
    for (const auto& [what, gtk] : cases) {
        SCOPED_TRACE(what);
        keys.clear();
        onType = gtk;
        EXPECT_FALSE(Gtk4Navigator::navigate(source, *dialog, target, keyboard()));
        EXPECT_TRUE(std::find(keys.begin(), keys.end(), "return") == keys.end());
    }
    keys.clear();
    postingFails = true;  // another window came to the front
    EXPECT_FALSE(Gtk4Navigator::navigate(source, *dialog, target, keyboard()));
    EXPECT_TRUE(std::find(keys.begin(), keys.end(), "return") == keys.end());
}

TEST_F(Gtk4NavigatorTest,
       TypesMoreCharactersThanSpareKeysInPiecesEachOnceTheFieldShowsItsPredecessors) {
    load("gtk4-save");
    // GTK appends each piece; with two spare key codes, at most two different characters
    // beyond ASCII go out before the field shows them.
    std::string shown;
    onType = [&](AtspiNode field, const std::string& text) {
        shown = keys.size() == 2 ? text : shown + text;
        source.setTextValue(field, shown);
    };
    auto twoSpareKeys = keyboard();
    twoSpareKeys.distinctCharactersInFlight = 2;
    EXPECT_TRUE(Gtk4Navigator::navigate(source, *dialog, "/tmp/Щука щука", twoSpareKeys));
    EXPECT_EQ(keys, (std::vector<std::string>{"ctrl+a", "type /tmp/Щу", "type ка ", "type щу",
                                              "type ка/", "return"}));

    // A dialog that has not shown a piece gets no more: the next one could take its codes.
    keys.clear();
    source.setTextValue(dialog->nameField, "report.txt");
    onType = [&](AtspiNode, const std::string&) {};
    EXPECT_FALSE(Gtk4Navigator::navigate(source, *dialog, "/tmp/Щука", twoSpareKeys));
    EXPECT_EQ(keys, (std::vector<std::string>{"ctrl+a", "type /tmp/Щу"}));
}

TEST_F(Gtk4NavigatorTest, OpenTypesTheFolderWithoutASlashIntoTheLocationEntry) {
    // The location entry Control+L shows: a focused editable text in the dialog.
    auto recorded = recordedTree("gtk4-open");
    recorded["children"][0]["children"].push_back(
        {{"role", "text"},
         {"name", "Location"},
         {"states", {"editable", "focused", "focusable", "sensitive", "visible"}},
         {"extents", {200, 10, 400, 30}},
         {"editable", true},
         {"text", {{"text", "a.txt"}, {"caret", 5}, {"selection", {5, 5}}}}});
    load("", recorded);
    EXPECT_FALSE(dialog->save);
    typingInto = source.find("text", "Location");
    EXPECT_TRUE(Gtk4Navigator::navigate(source, *dialog, target, keyboard()));
    EXPECT_EQ(keys, (std::vector<std::string>{"ctrl+l", "ctrl+a", std::string("type ") + target,
                                              "return"}));
}

TEST_F(Gtk4NavigatorTest, RefusesOtherToolkitsAndAnIncompleteKeyboard) {
    load("gtk4-save");
    EXPECT_FALSE(Gtk4Navigator::navigate(source, *dialog, target, Gtk4Keyboard{}));
    auto gtk3 = *dialog;
    gtk3.toolkit = DialogToolkit::gtk3;
    EXPECT_FALSE(Gtk4Navigator::canNavigate(gtk3));
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace wayrune
