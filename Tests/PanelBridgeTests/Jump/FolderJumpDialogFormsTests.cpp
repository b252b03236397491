#include <memory>

#include <gtest/gtest.h>

#include "PanelBridge/Input/SyntheticInput.hpp"
#include "PanelBridge/Jump/FolderJump.hpp"
#include "Support/PanelBridge/GoToFolderSheet.hpp"
#include "Support/PanelBridge/PanelDialogBuilder.hpp"
#include "Support/PanelBridge/ScriptedNavigationHost.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

struct FormCase {
    const char* name;
    PanelDialogSpec::Form form;
    PanelDialogSpec::Evidence evidence;
    GoToFolderScript::Form sheetForm;
    // The application in front: the dialog's own process, or the host it serves (the
    // usual arrangement for a service dialog, whose typing the platform forwards).
    bool hostInFront = false;
};

// The system dialogs in their real shapes, drawn by the panel service or as a sheet of
// the host, each sent to a folder through its Go-to-Folder sheet.
class JumpAcrossDialogForms : public ::testing::TestWithParam<FormCase> {
protected:
    TemporaryFolders folders{{"Start", "Target"}};
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    SyntheticInput input{driver, loop, loop.clock()};
    ScriptedNavigationHost host{driver, loop.clock()};
    std::int32_t service = world.launch("com.apple.appkit.xpc.openAndSavePanelService",
                                        "Open and Save Panel Service (Editor)");
    std::int32_t editor = world.launch("com.example.editor", "Editor");
    FolderJump jumps{host, driver, input, loop, loop.clock(), AXTreeScanner{}, 1};
};

TEST_P(JumpAcrossDialogForms, LandsKeepingTheFileName) {
    const auto& row = GetParam();
    PanelDialogSpec shape;
    shape.form = row.form;
    shape.evidence = row.evidence;
    shape.directory = folders.path("Start");
    shape.files = {"a.txt", "b.txt"};
    shape.filename = "Draft.txt";
    const auto dialog = buildPanelDialog(world, shape, service, editor);
    const bool inService = dialog.pid == service;
    host.hostApp = HostAppInfo{"com.example.editor", "Editor", editor};
    world.activate(row.hostInFront ? editor : dialog.pid);
    world.focus(*dialog.nameField);
    const auto id = host.track(dialog.root, dialog.pid, inService);

    GoToFolderScript script;
    script.form = row.sheetForm;
    script.filenameWhileOpen = "";
    GoToFolderSheet sheet(world, dialog.pid, dialog.root, script);
    sheet.filenameField = dialog.nameField;
    sheet.onNavigate = [&](AXWorld& w, AXWorld::NodeID, const std::string& folder) {
        showPanelDirectory(w, dialog, shape, folder);
    };

    const auto outcome = loop.runTask(jumps.jump(id, folders.path("Target"), true, false));
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << (outcome.get<JumpOutcome::Failed>()
                                          ? outcome.get<JumpOutcome::Failed>()->reason
                                          : "not failed");
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(world.text(*dialog.nameField), "Draft.txt");
    EXPECT_EQ(sheet.visited(), (std::vector<std::string>{folders.path("Target")}));
}

using Shape = PanelDialogSpec;
using Sheet = GoToFolderScript::Form;

INSTANTIATE_TEST_SUITE_P(
    Forms, JumpAcrossDialogForms,
    ::testing::Values(FormCase{"ServiceWindowListRows", Shape::Form::serviceWindow,
                               Shape::Evidence::listRows, Sheet::sheetInDialog},
                      FormCase{"ServiceWindowSeparateSheetWindow", Shape::Form::serviceWindow,
                               Shape::Evidence::listRows, Sheet::separateWindow},
                      FormCase{"HostSheetDocumentURL", Shape::Form::hostSheet,
                               Shape::Evidence::documentURL, Sheet::separateWindow},
                      FormCase{"HostSheetColumnBrowser", Shape::Form::hostSheet,
                               Shape::Evidence::columnBrowser, Sheet::separateWindow},
                      FormCase{"ServiceWindowPopUpOnly", Shape::Form::serviceWindow,
                               Shape::Evidence::popUpOnly, Sheet::sheetInDialog},
                      FormCase{"ServiceWindowWithTheHostInFront", Shape::Form::serviceWindow,
                               Shape::Evidence::listRows, Sheet::sheetInDialog, true},
                      FormCase{"ServiceSeparateSheetWindowWithTheHostInFront",
                               Shape::Form::serviceWindow, Shape::Evidence::listRows,
                               Sheet::separateWindow, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune
