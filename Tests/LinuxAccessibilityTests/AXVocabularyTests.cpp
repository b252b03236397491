#include <gtest/gtest.h>

#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {
namespace {

struct RoleCase {
    const char* name;
    const char* busRole;
    AccessibleStates states;
    bool editableText;
    AXRoleName expected;
};

class AXVocabularyRoleTest : public testing::TestWithParam<RoleCase> {};

TEST_P(AXVocabularyRoleTest, MapsTheBusRole) {
    const auto& c = GetParam();
    EXPECT_EQ(AXVocabulary::role(c.busRole, c.states, c.editableText), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, AXVocabularyRoleTest,
    testing::Values(
        RoleCase{"PushButton", "push button", {}, false, {"AXButton", ""}},
        RoleCase{"PathToggle", "toggle button", {}, false, {"AXButton", ""}},
        RoleCase{"Entry", "text", {AccessibleState::singleLine}, false, {"AXTextField", ""}},
        RoleCase{"MultiLine", "text", {AccessibleState::multiLine}, false, {"AXTextArea", ""}},
        RoleCase{"Password", "password text", {}, false, {"AXTextField", "AXSecureTextField"}},
        RoleCase{"EditableCombo", "combo box", {}, true, {"AXComboBox", ""}},
        RoleCase{"EditableStateCombo",
                 "combo box",
                 {AccessibleState::editable},
                 false,
                 {"AXComboBox", ""}},
        RoleCase{"PopUp", "combo box", {}, false, {"AXPopUpButton", ""}},
        RoleCase{"Label", "label", {}, false, {"AXStaticText", ""}},
        RoleCase{"Table", "table", {}, false, {"AXTable", ""}},
        RoleCase{"TreeTable", "tree table", {}, false, {"AXTable", ""}},
        RoleCase{"Tree", "tree", {}, false, {"AXOutline", ""}},
        RoleCase{"ListBox", "list box", {}, false, {"AXList", ""}},
        RoleCase{"Web", "document web", {}, false, {"AXWebArea", ""}},
        RoleCase{"MenuBar", "menu bar", {}, false, {"AXMenuBar", ""}},
        RoleCase{"Tabs", "page tab list", {}, false, {"AXTabGroup", ""}},
        RoleCase{"InnerChooser", "file chooser", {}, false, {"AXGroup", ""}},
        RoleCase{"Filler", "filler", {}, false, {"AXGroup", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AXVocabularyTest, PresentsTopLevelsAsWindows) {
    EXPECT_EQ(AXVocabulary::windowRole("frame", false),
              (AXRoleName{"AXWindow", "AXStandardWindow"}));
    EXPECT_EQ(AXVocabulary::windowRole("file chooser", false),
              (AXRoleName{"AXWindow", "AXDialog"}));
    EXPECT_EQ(AXVocabulary::windowRole("dialog", false), (AXRoleName{"AXWindow", "AXDialog"}));
    EXPECT_EQ(AXVocabulary::windowRole("window", false), (AXRoleName{"AXWindow", ""}));
    // GTK 4 draws every window as a filler: a dialog only when it is a file chooser.
    EXPECT_EQ(AXVocabulary::windowRole("filler", false),
              (AXRoleName{"AXWindow", "AXStandardWindow"}));
    EXPECT_EQ(AXVocabulary::windowRole("filler", true), (AXRoleName{"AXWindow", "AXDialog"}));
}

TEST(AXVocabularyTest, CleansMnemonicLabels) {
    EXPECT_EQ(AXVocabulary::cleanLabel("_Save Save"), "Save");
    EXPECT_EQ(AXVocabulary::cleanLabel("_Cancel Cancel"), "Cancel");
    EXPECT_EQ(AXVocabulary::cleanLabel("Open _Folder Open Folder"), "Open Folder");
    // Only a doubled label loses anything: file names keep their underscores.
    EXPECT_EQ(AXVocabulary::cleanLabel("my_file name"), "my_file name");
    EXPECT_EQ(AXVocabulary::cleanLabel("Save Save"), "Save Save");
    EXPECT_EQ(AXVocabulary::cleanLabel("OK"), "OK");
    EXPECT_EQ(AXVocabulary::cleanLabel(""), "");
    // Doubled underscores, a marker before the space, and a later space that splits it.
    EXPECT_EQ(AXVocabulary::cleanLabel("a__ a_"), "a_");
    EXPECT_EQ(AXVocabulary::cleanLabel("x_ x"), "x");
    EXPECT_EQ(AXVocabulary::cleanLabel("_a b a b"), "a b");
    EXPECT_EQ(AXVocabulary::cleanLabel("_a b a c"), "_a b a c");
}

// Any application names its objects as it likes: a name of 100 KiB of "ab " after one
// mnemonic, or one cut inside a character, is cut short on a whole character.
TEST(AXVocabularyTest, CutsAHostileLabelShortOnAWholeCharacter) {
    std::string spaced = "_";
    while (spaced.size() < 100 * 1024)
        spaced += "ab ";
    const auto cleaned = AXVocabulary::cleanLabel(spaced);
    EXPECT_EQ(cleaned.size(), AXVocabulary::maxLabelLength);
    EXPECT_EQ(cleaned, spaced.substr(0, AXVocabulary::maxLabelLength));

    std::string accented;
    while (accented.size() < AXVocabulary::maxLabelLength + 8)
        accented += "\xC3\xA9";  // é
    accented = "_" + accented;   // one byte on: the cut falls inside a character
    const auto cut = AXVocabulary::cleanLabel(accented);
    EXPECT_EQ(cut.size(), AXVocabulary::maxLabelLength - 1);
    EXPECT_TRUE(unicode::isValidUTF8(cut));
}

TEST(AXVocabularyTest, ConvertsCharacterOffsetsToUTF16AndBack) {
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b\xC3\xA9";  // a, U+1F600, b, é
    EXPECT_EQ(AXVocabulary::utf16Offset(text, 0), 0);
    EXPECT_EQ(AXVocabulary::utf16Offset(text, 1), 1);
    EXPECT_EQ(AXVocabulary::utf16Offset(text, 2), 3);  // the emoji takes two units
    EXPECT_EQ(AXVocabulary::utf16Offset(text, 4), 5);
    EXPECT_EQ(AXVocabulary::utf16Offset(text, 99), 5);  // clamped
    EXPECT_EQ(AXVocabulary::characterOffset(text, 3), 2);
    EXPECT_EQ(AXVocabulary::characterOffset(text, 2), 1);  // inside the pair: rounds down
    EXPECT_EQ(AXVocabulary::characterOffset(text, 5), 4);
    EXPECT_EQ(AXVocabulary::characterOffset(text, -4), 0);
}

}  // namespace
}  // namespace wayrune
