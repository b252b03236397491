#include "WayruneCore/PanelModels.hpp"

#include <unordered_set>

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

const Uuid panel1 = SequentialUuidGenerator::uuidNumber(1);
const Uuid panel2 = SequentialUuidGenerator::uuidNumber(2);

ActivePanelInfo savePanel() {
    return {panel1,
            PanelActionType::save,
            {"com.example.editor", "Editor", 42},
            std::nullopt,
            {10, 20, 640, 480},
            true,
            "/Users/me/Documents",
            "Untitled.txt",
            1'700'000'000.5};
}

struct IdentifierCase {
    const char* name;
    const char* identifier;
    bool isSystemPanel;
};

class SystemFilePanelIdentifiers : public testing::TestWithParam<IdentifierCase> {};

TEST_P(SystemFilePanelIdentifiers, MatchAfterLowerCasing) {
    EXPECT_EQ(SystemFilePanel::isSystemPanelIdentifier(GetParam().identifier),
              GetParam().isSystemPanel);
}

INSTANTIATE_TEST_SUITE_P(Identifiers, SystemFilePanelIdentifiers,
                         testing::Values(IdentifierCase{"NSSavePanel", "NSSavePanel", true},
                                         IdentifierCase{"SavePanelDashed", "Save-Panel", true},
                                         IdentifierCase{"openPanel", "open-panel", true},
                                         IdentifierCase{"NSOpenPanel", "NSOPENPANEL", true},
                                         IdentifierCase{"savepanel", "savepanel", false},
                                         IdentifierCase{"openUnderscore", "open_panel", false},
                                         IdentifierCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelRect, ComparesNumbersAndHashesNegativeZeroAsZero) {
    const PanelRect negativeZero{-0.0, 0, 1, 1};
    const PanelRect zero{0, 0, 1, 1};
    EXPECT_EQ(negativeZero, zero);
    EXPECT_EQ(std::hash<PanelRect>{}(negativeZero), std::hash<PanelRect>{}(zero));
    EXPECT_EQ(PanelRect::zero(), (PanelRect{0, 0, 0, 0}));
    const PanelRect flipped{0, 0, -10, 5};  // kept as given, not standardised
    EXPECT_EQ(json(flipped).get<PanelRect>().width, -10);
    EXPECT_TRUE(failsToDecode<PanelRect>(without(json(zero), "height"), "height"));
}

TEST(ActivePanelInfo, JSONRoundTripsWithOptionalKeysLeftOut) {
    const auto panel = savePanel();
    const json document = panel;
    EXPECT_FALSE(document.contains("servicePID"));
    EXPECT_EQ(document.at("id"), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(document.at("action"), "save");
    EXPECT_EQ(document.get<ActivePanelInfo>(), panel);

    auto withService = panel;
    withService.servicePID = 501;
    EXPECT_EQ(json(withService).get<ActivePanelInfo>(), withService);
    EXPECT_EQ(with(document, "currentDirectory", nullptr).get<ActivePanelInfo>().currentDirectory,
              std::nullopt);
    EXPECT_TRUE(failsToDecode<ActivePanelInfo>(without(document, "frame"), "frame"));
    EXPECT_TRUE(failsToDecode<ActivePanelInfo>(with(document, "id", "panel-1"), "id"));
    EXPECT_TRUE(failsToDecode<ActivePanelInfo>(with(document, "action", "Save"), "action"));
}

TEST(PanelEvent, PanelIDComesFromThePanelOrThePayload) {
    EXPECT_EQ(PanelEvent::appeared(savePanel()).panelID(), panel1);
    EXPECT_EQ(PanelEvent::dismissed(panel2, true, "/tmp").panelID(), panel2);
    EXPECT_EQ(PanelEvent::frameChanged(panel2, {}).panelID(), panel2);
    EXPECT_EQ(PanelEvent::directoryChanged(panel2, "/a").panelID(), panel2);
    EXPECT_EQ(PanelEvent::awaitingSave(panel2).panelID(), panel2);
}

TEST(PanelEvent, EqualityCoversCaseAndWholePayload) {
    auto later = savePanel();
    later.appearedAt += 1;
    EXPECT_NE(PanelEvent::appeared(savePanel()), PanelEvent::appeared(later));
    EXPECT_EQ(PanelEvent::appeared(savePanel()), PanelEvent::appeared(savePanel()));
    EXPECT_NE(PanelEvent::dismissed(panel1, false, std::nullopt),
              PanelEvent::dismissed(panel1, false, ""));
    EXPECT_NE(PanelEvent::dismissed(panel1, false, "/a"),
              PanelEvent::dismissed(panel1, true, "/a"));
    EXPECT_NE(PanelEvent::awaitingSave(panel1), PanelEvent::dismissed(panel1, false, std::nullopt));

    const std::unordered_set<PanelEvent> events{
        PanelEvent::awaitingSave(panel1), PanelEvent::awaitingSave(panel1),
        PanelEvent::dismissed(panel1, true, "/a"), PanelEvent::dismissed(panel1, true, "/a")};
    EXPECT_EQ(events.size(), 2u);
    ASSERT_NE(PanelEvent::dismissed(panel1, true, "/a").get<PanelEvent::Dismissed>(), nullptr);
    EXPECT_EQ(PanelEvent::awaitingSave(panel1).get<PanelEvent::Dismissed>(), nullptr);
}

const FilenameSnapshot typedName{"Report.txt", 0, 6, 1'700'000'000.75, true};

TEST(UndoEntry, CanUndoOnlyWithAKnownPreviousFolder) {
    EXPECT_FALSE((UndoEntry{panel1, std::nullopt, "/b", typedName, 1}.canUndo()));
    EXPECT_TRUE((UndoEntry{panel1, "", "/b", std::nullopt, 1}.canUndo()));
}

TEST(UndoEntry, JSONNestsTheFilenameAndLeavesAbsentKeysOut) {
    const UndoEntry entry{panel1, "/a", "/b", typedName, 1'700'000'001.5};
    const json document = entry;
    EXPECT_EQ(document.at("filename").at("selectionLength"), 6);
    EXPECT_EQ(document.get<UndoEntry>(), entry);

    const UndoEntry bare{panel1, std::nullopt, "/b", std::nullopt, 2};
    EXPECT_FALSE(json(bare).contains("previousDirectory"));
    EXPECT_FALSE(json(bare).contains("filename"));
    EXPECT_EQ(json(bare).get<UndoEntry>(), bare);
    EXPECT_TRUE(failsToDecode<UndoEntry>(without(document, "jumpedTo"), "jumpedTo"));
    auto badName = document;
    badName["filename"].erase("userIsTyping");
    EXPECT_TRUE(
        failsToDecode<UndoEntry>(badName, "\"filename\": FilenameSnapshot \"userIsTyping\""));
}

struct SuccessCase {
    const char* name;
    JumpOutcome outcome;
    bool isSuccess;
};

class JumpOutcomeSuccess : public testing::TestWithParam<SuccessCase> {};

TEST_P(JumpOutcomeSuccess, IsTrueOnlyForSucceededAndUndone) {
    EXPECT_EQ(GetParam().outcome.isSuccess(), GetParam().isSuccess);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, JumpOutcomeSuccess,
    testing::Values(SuccessCase{"succeededWithoutUndo",
                                JumpOutcome::succeeded("/a", std::nullopt, false), true},
                    SuccessCase{"undone", JumpOutcome::undone("/a"), true},
                    SuccessCase{"targetUnavailable", JumpOutcome::targetUnavailable("/gone"),
                                false},
                    SuccessCase{"failed", JumpOutcome::failed("No dialog"), false},
                    SuccessCase{"cancelledUserTyping", JumpOutcome::cancelledUserTyping(), false},
                    SuccessCase{"panelGone", JumpOutcome::panelGone(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JumpOutcome, EqualityCoversCaseAndWholePayload) {
    const UndoEntry undo{panel1, "/a", "/b", std::nullopt, 1};
    EXPECT_EQ(JumpOutcome::succeeded("/b", undo, true), JumpOutcome::succeeded("/b", undo, true));
    EXPECT_NE(JumpOutcome::succeeded("/b", undo, true), JumpOutcome::succeeded("/b", undo, false));
    EXPECT_NE(JumpOutcome::succeeded("/b", undo, true),
              JumpOutcome::succeeded("/b", std::nullopt, true));
    EXPECT_NE(JumpOutcome::undone("/a"), JumpOutcome::targetUnavailable("/a"));
    EXPECT_EQ(JumpOutcome::panelGone(), JumpOutcome::panelGone());
    EXPECT_NE(JumpOutcome::panelGone(), JumpOutcome::cancelledUserTyping());
    EXPECT_EQ(std::hash<JumpOutcome>{}(JumpOutcome::failed("x")),
              std::hash<JumpOutcome>{}(JumpOutcome::failed("x")));
}

}  // namespace
}  // namespace wayrune
