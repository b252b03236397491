#include "PanelBridge/Jump/GoToFolderSearch.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "Support/PanelBridge/GoToFolderSheet.hpp"
#include "Support/PanelBridge/ScriptedNavigationHost.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

struct SearchFixture : ::testing::Test {
    TemporaryFolders folders{{"Start", "Target"}};
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    ScriptedNavigationHost host{driver, loop.clock()};
    GoToFolderSearch search{driver, AXTreeScanner{}};
    std::int32_t editor = world.launch("com.example.editor", "Editor");
    ScriptedFileDialog dialog;
    TrackedPanel panel;

    void SetUp() override {
        host.hostApp = HostAppInfo{"com.example.editor", "Editor", editor};
        world.activate(editor);
        dialog = ScriptedFileDialog::save(world, editor, folders.path("Start"));
        panel = *host.machine().panel(host.track(dialog.window, editor));
    }

    std::optional<GoToTarget> find(std::unordered_set<AXNodeRef> preExisting = {},
                                   std::unordered_set<AXNodeRef> tracked = {}) {
        return search.findGoToField(panel, {AXNodeRef::element(dialog.nameField)}, preExisting,
                                    tracked);
    }
    static AXNodeRef ref(AXWorld::NodeID node) { return AXNodeRef::element(node); }
};

TEST_F(SearchFixture, SheetInTheDialogIsFoundOnlyWhileItsFieldHasTheKeyboard) {
    GoToFolderSheet sheet(world, editor, dialog.window);
    sheet.open();
    const auto target = find();
    ASSERT_TRUE(target);
    EXPECT_EQ(*target,
              (GoToTarget{ref(*sheet.field()), std::nullopt, ref(*sheet.goButton()), false}));

    const auto search =
        world.add(editor, dialog.window, {.role = "AXTextField", .subrole = "AXSearchField"});
    for (const auto elsewhere : {search, dialog.confirm, dialog.list, dialog.nameField}) {
        world.focus(elsewhere);
        EXPECT_FALSE(find()) << "keyboard on node " << elsewhere;
    }
}

TEST_F(SearchFixture, FieldNamedByItsIdentifierIsTakenWithoutAScan) {
    const auto field =
        world.add(editor, dialog.window, {.role = "AXComboBox", .identifier = "pathTEXTfield"});
    world.focus(field);
    world.failReads(dialog.window);  // a scan of the dialog would find nothing
    EXPECT_EQ(find(), (GoToTarget{ref(field), std::nullopt, std::nullopt, true}));

    world.setAttribute(field, "AXEnabled", AXBoolean{false});
    EXPECT_FALSE(find()) << "a disabled field is not the sheet's";
}

TEST_F(SearchFixture, SeparateWindowCountsOnlyWhenNewAndNotADialogOfItsOwn) {
    GoToFolderScript inWindow;
    inWindow.form = GoToFolderScript::Form::separateWindow;
    GoToFolderSheet sheet(world, editor, dialog.window, inWindow);
    sheet.open();
    const auto window = ref(*sheet.container());
    EXPECT_EQ(find(), (GoToTarget{ref(*sheet.field()), window, ref(*sheet.goButton()), false}));
    EXPECT_FALSE(find({window})) << "it was there before the shortcut";
    EXPECT_FALSE(find({}, {window})) << "it is a tracked dialog";

    sheet.close();
    inWindow.hasGoButton = false;
    GoToFolderSheet bare(world, editor, dialog.window, inWindow);
    bare.open();
    const auto target = find();
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->confirmButton) << "the jump then confirms with Return";
}

TEST_F(SearchFixture, UnlabelledSheetIsNotAGoToSheet) {
    const auto sheet = world.addSheet(editor, dialog.window, {.role = "AXSheet"});
    world.add(editor, sheet, {.role = "AXStaticText", .value = "Password:"});
    const auto field = world.add(editor, sheet, {.role = "AXTextField", .value = ""});
    world.focus(field);
    EXPECT_FALSE(find());
}

struct LandingCase {
    const char* name;
    bool documentAtTarget;
    const char* popUp;  // nullptr: none
    LandingState expected;
};

class Landing : public SearchFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, Decides) {
    const auto& row = GetParam();
    const auto window = world.add(editor, 0, {.role = "AXWindow", .subrole = "AXDialog"});
    if (row.documentAtTarget) {
        world.setAttribute(window, "AXDocument",
                           AXURLValue{"file://" + folders.path("Target") + "/"});
    }
    if (row.popUp)
        world.add(editor, window, {.role = "AXPopUpButton", .value = std::string(row.popUp)});
    const auto scan = AXTreeScanner{}.scan(ref(window), driver);
    const auto classification = PanelClassifier::classify(scan, false);
    EXPECT_EQ(search.verifyLanding(scan, classification, folders.path("Target")), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Evidence, Landing,
    ::testing::Values(LandingCase{"DocumentAtTarget", true, nullptr, LandingState::landed()},
                      LandingCase{"PopUpNamesTarget", false, " Target\n", LandingState::landed()},
                      LandingCase{"PopUpNamesSomethingElse", false, "Start",
                                  LandingState::elsewhere("Start")},
                      LandingCase{"BlankPopUp", false, "  ", LandingState::undetermined()},
                      LandingCase{"NoEvidence", false, nullptr, LandingState::undetermined()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchFixture, DocumentElsewhereNamesTheFolderItShows) {
    const auto scan = AXTreeScanner{}.scan(ref(dialog.window), driver);
    const auto classification = PanelClassifier::classify(scan, false);
    EXPECT_EQ(search.verifyLanding(scan, classification, folders.path("Target")),
              LandingState::elsewhere(folders.path("Start")));
}

}  // namespace
}  // namespace wayrune
