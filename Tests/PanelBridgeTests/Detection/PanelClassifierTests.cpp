#include <gtest/gtest.h>

#include <cmath>

#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Detection/PanelLexicon.hpp"

namespace wayrune {
namespace {

// Builds scan results by hand: the classifier reads nothing but the scan.
class ScanBuilder {
public:
    explicit ScanBuilder(std::string title = "", std::string identifier = "") {
        scan.root = AXNodeRef::mock(0);
        scan.rootAttributes.role = "AXWindow";
        scan.rootAttributes.title = std::move(title);
        scan.rootAttributes.identifier = std::move(identifier);
    }
    ScanBuilder& button(std::string title, std::string identifier = "", int sheetDepth = 0) {
        scan.buttons.push_back(element(
            {.role = "AXButton", .title = std::move(title), .identifier = std::move(identifier)},
            sheetDepth));
        return *this;
    }
    ScanBuilder& field(AXNodeAttributes attributes, int sheetDepth = 0) {
        if (attributes.role.empty())
            attributes.role = "AXTextField";
        scan.textFields.push_back(element(std::move(attributes), sheetDepth));
        return *this;
    }
    ScanBuilder& text(std::string value) {
        scan.staticTexts.push_back(element({.role = "AXStaticText", .value = std::move(value)}, 0));
        return *this;
    }
    ScanBuilder& popUp(std::string value, std::string title = "", std::string identifier = "",
                       std::optional<AXRect> frame = std::nullopt) {
        scan.popUpButtons.push_back(element({.role = "AXPopUpButton",
                                             .title = std::move(title),
                                             .identifier = std::move(identifier),
                                             .value = std::move(value),
                                             .frame = frame},
                                            0));
        return *this;
    }
    ScanBuilder& collection(std::string description = "", std::vector<std::string> urls = {}) {
        CollectionSample sample;
        sample.role = "AXOutline";
        sample.description = std::move(description);
        sample.itemURLs = std::move(urls);
        scan.collections.push_back(sample);
        return *this;
    }
    PanelClassification classify(bool fromService = false) const {
        return PanelClassifier::classify(scan, fromService);
    }

    AXScanResult scan;

private:
    ScannedElement element(AXNodeAttributes attributes, int sheetDepth) {
        return ScannedElement{AXNodeRef::mock(++next), std::move(attributes), 1, sheetDepth, ""};
    }
    std::int64_t next = 0;
};

using Reasons = std::vector<std::string>;

TEST(PanelClassifierTest, SaveDialogWithIdentifiedNameField) {
    ScanBuilder b("Untitled");
    b.field({.identifier = "saveAsNameTextField", .value = "report.txt"})
        .button("Save")
        .button("Cancel")
        .text("Tags:");
    const auto c = b.classify();
    EXPECT_EQ(c.action, PanelActionType::save);
    EXPECT_EQ(c.saveScore, 9);
    EXPECT_EQ(c.reasons, (Reasons{"save:name-field-identifier", "save:label", "save:button",
                                  "save:text-field"}));
    EXPECT_TRUE(c.isFilePanel);  // an identified name field is file evidence
    ASSERT_TRUE(c.filenameField);
    EXPECT_EQ(c.filenameField->attributes.value, "report.txt");
    EXPECT_EQ(c.confirmButton->attributes.title, "Save");
    EXPECT_EQ(c.cancelButton->attributes.title, "Cancel");
}

TEST(PanelClassifierTest, OpenDialogWithoutTextField) {
    ScanBuilder b("Open");
    b.button("Open").button("Cancel");
    const auto c = b.classify();
    EXPECT_EQ(c.action, PanelActionType::open);
    EXPECT_EQ(c.openScore, 4);
    EXPECT_EQ(c.reasons, (Reasons{"open:button", "open:title", "open:no-text-field"}));
    EXPECT_FALSE(c.filenameField);
    EXPECT_FALSE(c.isFilePanel);  // no file evidence outside the panel service
}

TEST(PanelClassifierTest, TieIsUnknownAndNoFilePanel) {
    ScanBuilder b("Save");
    b.button("Open").button("Cancel").field({.title = "Comment"}).collection("", {"file:///a"});
    const auto c = b.classify(true);
    EXPECT_EQ(c.saveScore, 2);  // title and text field
    EXPECT_EQ(c.openScore, 2);  // button
    EXPECT_EQ(c.action, PanelActionType::unknown);
    EXPECT_FALSE(c.isFilePanel);
    EXPECT_FALSE(c.confirmButton);
}

TEST(PanelClassifierTest, GenericNameFieldNeedsFileEvidenceOutsideTheService) {
    ScanBuilder b;
    b.button("Save").field({.title = "Name:"});
    auto c = b.classify();
    EXPECT_EQ(c.saveScore, 3);
    EXPECT_EQ(c.reasons, (Reasons{"save:button", "save:text-field"}));
    ASSERT_TRUE(c.filenameField);
    EXPECT_EQ(c.filenameField->attributes.title, "Name:");
    EXPECT_FALSE(c.isFilePanel);

    b.collection("files", {"file:///tmp/a.txt"});
    EXPECT_FALSE(b.classify().isFilePanel);  // evidence but no cancel button
    b.button("Cancel");
    c = b.classify();
    EXPECT_TRUE(c.isFilePanel);
    EXPECT_EQ(c.itemURLs, std::vector<std::string>{"file:///tmp/a.txt"});
}

TEST(PanelClassifierTest, AuxiliaryDialogsAreNeverFilePanels) {
    for (const auto* title : {"Go to the folder:", "New Folder"}) {
        ScanBuilder b(title, "save-panel");
        b.field({.identifier = "NSSavePanelNameField"}).button("Save").button("Cancel");
        const auto c = b.classify(true);
        EXPECT_EQ(c.action, PanelActionType::save) << title;
        EXPECT_FALSE(c.isFilePanel) << title;
    }
}

TEST(PanelClassifierTest, SystemControlsInThePanelService) {
    ScanBuilder open("", "open-panel");
    open.button("Open", "OKButton").collection("", {});
    auto c = open.classify(true);
    EXPECT_EQ(c.reasons.back(), "open:system-controls");
    EXPECT_EQ(c.action, PanelActionType::open);
    EXPECT_TRUE(c.isFilePanel);
    EXPECT_EQ(c.confirmButton->attributes.identifier, "OKButton");

    ScanBuilder save("", "save-panel");
    save.button("Save", "OKButton")
        .button("Cancel", "CancelButton")
        .popUp("Desktop", "", "where popup")
        .field({.title = "Save As:"});
    c = save.classify(false);
    EXPECT_EQ(c.saveScore, 2 + 2 + 1 + 5);
    EXPECT_TRUE(c.isFilePanel);
    EXPECT_EQ(c.pathPopUpValue, "Desktop");
}

TEST(PanelClassifierTest, PathPopUpSkipsOptionsAndPrefersTheUpperOne) {
    ScanBuilder b;
    b.popUp("PDF", "File Format", "", AXRect(0, 10, 10, 10))
        .popUp("Documents", "", "", AXRect(0, 200, 10, 10))
        .popUp("Desktop", "", "", AXRect(0, 100, 10, 10));
    EXPECT_EQ(PanelClassifier::pathPopUpValue(b.scan), "Desktop");
    b.popUp("Downloads", "", "WHERE POPUP", AXRect(0, 300, 10, 10));
    EXPECT_EQ(PanelClassifier::pathPopUpValue(b.scan), "Downloads");

    // A frame without a number for its top edge counts as no frame, last in the order.
    ScanBuilder unreadable;
    unreadable.popUp("Elsewhere", "", "", AXRect(0, std::nan(""), 10, 10))
        .popUp("Music", "", "", AXRect(0, 50, 10, 10));
    EXPECT_EQ(PanelClassifier::pathPopUpValue(unreadable.scan), "Music");

    // A system dialog names its location pop-up: any other is one of its options, such as
    // the encoding an editor adds to a GTK dialog, which shows its folder in a path bar.
    ScanBuilder options("", "save-panel");
    options.popUp("Current Locale (UTF-8)", "", "", AXRect(0, 10, 10, 10))
        .popUp("Unix/Linux", "", "", AXRect(0, 20, 10, 10));
    EXPECT_EQ(PanelClassifier::pathPopUpValue(options.scan), std::nullopt);
    options.popUp("Reports", "", "where popup", AXRect(0, 30, 10, 10));
    EXPECT_EQ(PanelClassifier::pathPopUpValue(options.scan), "Reports");
}

TEST(PanelClassifierTest, SearchFieldIsEvidenceButNoNameField) {
    ScanBuilder b;
    b.button("Open").button("Cancel").field({.subrole = "AXSearchField"}).collection("files");
    const auto c = b.classify();
    EXPECT_EQ(c.reasons, (Reasons{"open:button", "open:no-text-field"}));
    EXPECT_TRUE(c.isFilePanel);
}

TEST(PanelClassifierTest, SheetElementsOnlyServeTheGoToSheet) {
    ScanBuilder b("Save");
    b.button("Save").button("Cancel");
    b.field({.identifier = "saveAsNameTextField"}, 1)
        .field({.subrole = "AXSearchField"}, 1)
        .field({.title = "path", .enabled = false}, 1)
        .field({.title = "path"}, 1);
    b.button("Go", "", 1);
    const auto c = b.classify();
    EXPECT_EQ(c.reasons, (Reasons{"save:button", "save:title", "open:no-text-field"}));
    const auto field = PanelClassifier::goToField(b.scan);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->attributes.identifier, "saveAsNameTextField");
    const auto other = PanelClassifier::goToField(b.scan, {field->node});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->attributes.title, "path");
    EXPECT_TRUE(other->attributes.enabled);
    EXPECT_EQ(PanelClassifier::goToConfirmButton(b.scan)->attributes.title, "Go");
}

struct LabelCase {
    const char* name;
    const char* text;
    std::vector<std::string_view> labels;
    bool title;  // titleMatches rather than matches
    bool expected;
};

class PanelLexiconMatchTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PanelLexiconMatchTest, Matches) {
    const auto& c = GetParam();
    const auto result = c.title ? PanelLexicon::titleMatches(c.text, c.labels)
                                : PanelLexicon::matches(c.text, c.labels);
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, PanelLexiconMatchTest,
    ::testing::Values(LabelCase{"EllipsisSuffix", "Save…", {"save"}, false, true},
                      LabelCase{"ColonAndSpaces", "  Save As: ", {"save as"}, false, true},
                      LabelCase{"LongerWord", "Saved", {"save"}, false, false},
                      LabelCase{"WordThenSpace", "save to disk", {"save"}, false, true},
                      LabelCase{"CJKNotContained", "另存为…", {"存储为"}, false, false},
                      LabelCase{"CJKContained", "文件另存为", {"另存为"}, false, true},
                      LabelCase{"FullWidthColon", "名称：", {"名称"}, false, true},
                      LabelCase{"EmptyText", "  ", {""}, false, false},
                      LabelCase{"TitleWord", "Export Document", {"export"}, true, true},
                      LabelCase{"TitleLongerWord", "Exported", {"export"}, true, false},
                      LabelCase{"TitlePunctuation", "Untitled — Save", {"save"}, true, true},
                      LabelCase{
                          "TitlePhrase", "Go to the folder:", {"go to the folder"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelLexiconTest, NormalizeAndCJK) {
    EXPECT_EQ(PanelLexicon::normalize(" Save As: "), "save as");
    EXPECT_EQ(PanelLexicon::normalize("Name…:"), "name");
    EXPECT_EQ(PanelLexicon::normalize("Where..."), "where");
    EXPECT_TRUE(PanelLexicon::containsCJK("저장"));
    EXPECT_FALSE(PanelLexicon::containsCJK("speichern"));
    EXPECT_EQ(PanelLexicon::saveLabels.size(), 12u);
    EXPECT_EQ(PanelLexicon::auxiliaryDialogLabels.size(), 21u);
}

}  // namespace
}  // namespace wayrune
