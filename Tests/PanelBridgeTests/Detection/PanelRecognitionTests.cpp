#include <gtest/gtest.h>

#include <filesystem>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "PanelBridge/PanelBridgeModule.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"
#include "Support/PanelBridge/PanelDialogBuilder.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;
using Shape = PanelDialogSpec;

struct RecognitionCase {
    const char* name;
    Shape::Kind kind;
    Shape::Form form;
    Shape::Evidence evidence;
};

// The scanner, classifier and resolver together recognise the system dialogs in every
// form they take and find the folder from each kind of evidence.
class PanelRecognitionTest : public ::testing::TestWithParam<RecognitionCase> {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("wayrune-recognition-" + std::string(GetParam().name));
        fs::remove_all(folder);
        fs::create_directories(folder / "Reports");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
};

TEST_P(PanelRecognitionTest, RecognisesTheDialogAndItsFolder) {
    const auto& param = GetParam();
    const auto host = world.launch("com.example.editor", "Editor");
    const auto service = world.launch(std::string(PanelBridgeModule::panelServiceBundleID),
                                      "Open and Save Panel Service (Editor)", {.regular = false});
    Shape shape;
    shape.kind = param.kind;
    shape.form = param.form;
    shape.evidence = param.evidence;
    shape.directory = (folder / "Reports").string();
    shape.files = {"q1.txt", "q2.txt"};
    shape.filename = "summary.txt";
    const auto dialog = buildPanelDialog(world, shape, service, host);

    const AXTreeScanner scanner;
    const auto scan = scanner.scan(AXNodeRef::element(dialog.root), driver);
    const auto classification = PanelClassifier::classify(scan, dialog.pid == service);
    const bool save = param.kind == Shape::Kind::save;
    EXPECT_EQ(classification.action, save ? PanelActionType::save : PanelActionType::open);
    EXPECT_TRUE(classification.isFilePanel);
    if (save) {
        ASSERT_TRUE(classification.filenameField);
        EXPECT_EQ(classification.filenameField->attributes.value, "summary.txt");
    }
    ASSERT_TRUE(classification.confirmButton);
    EXPECT_EQ(classification.confirmButton->node, AXNodeRef::element(dialog.confirmButton));
    EXPECT_EQ(classification.pathPopUpValue, "Reports");

    const PanelDirectoryResolver resolver(driver.fileSystem());
    const auto exists = [](const std::string& p) { return PathUtilities::isDirectoryAvailable(p); };
    const auto hints = param.evidence == Shape::Evidence::popUpOnly
                           ? std::vector<std::string>{folder.string()}
                           : std::vector<std::string>{};
    EXPECT_EQ(resolver.resolve(scan.documentURLs, classification.itemURLs,
                               classification.directoryURLs, classification.pathPopUpValue,
                               std::nullopt, hints, "/nonexistent", exists),
              shape.directory);

    // The mirrored form shows the same dialog in the host's window as well.
    if (param.form == Shape::Form::mirrored) {
        ASSERT_TRUE(dialog.mirror);
        const auto mirror = scanner.scan(AXNodeRef::element(*dialog.mirror), driver);
        EXPECT_TRUE(PanelClassifier::classify(mirror, false).isFilePanel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PanelRecognitionTest,
    ::testing::Values(RecognitionCase{"SaveServiceRows", Shape::Kind::save,
                                      Shape::Form::serviceWindow, Shape::Evidence::listRows},
                      RecognitionCase{"SaveSheetDocument", Shape::Kind::save,
                                      Shape::Form::hostSheet, Shape::Evidence::documentURL},
                      RecognitionCase{"SaveMirroredPopUp", Shape::Kind::save, Shape::Form::mirrored,
                                      Shape::Evidence::popUpOnly},
                      RecognitionCase{"OpenServiceBrowser", Shape::Kind::open,
                                      Shape::Form::serviceWindow, Shape::Evidence::columnBrowser},
                      RecognitionCase{"OpenSheetRows", Shape::Kind::open, Shape::Form::hostSheet,
                                      Shape::Evidence::listRows}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune
