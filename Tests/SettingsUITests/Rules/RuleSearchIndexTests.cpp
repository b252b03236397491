#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SettingsUI/Rules/RuleSearchIndex.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

MemoryRule rule(ContextKey key, PanelActionType action, std::string folder, bool pinned = false,
                std::optional<std::string> note = std::nullopt) {
    MemoryRule r;
    r.contextKey = std::move(key);
    r.action = action;
    r.folderPath = std::move(folder);
    r.isPinned = pinned;
    r.note = std::move(note);
    return r;
}

class RuleSearchIndexTest : public ::testing::Test {
protected:
    std::vector<std::size_t> find(const std::string& text, RuleFilter filter = RuleFilter::all) {
        return RuleSearchIndex(rules).matches(rules, RuleSearchIndex::normalizedQuery(text),
                                              filter);
    }

    std::vector<MemoryRule> rules{
        rule(ContextKey::domain("github.com"), PanelActionType::open, "/home/u/Code"),
        rule(ContextKey::group("Ops Team", "org.telegram.desktop"), PanelActionType::save,
             "/home/u/Downloads/Ops", true),
        rule(ContextKey::app("org.gimp.GIMP", AppCategory::creative), PanelActionType::unknown,
             "/home/u/Pictures", true, "Ünïcode Note"),
        rule(ContextKey::windowTitle("Straße Plan", "org.kde.kate", AppCategory::office),
             PanelActionType::save, "/srv/Docs"),
    };
};

TEST_F(RuleSearchIndexTest, MatchesAnyTextWithoutCaseAndAfterTrimming) {
    EXPECT_THAT(find(""), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(find(" \n\t "), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(find("GITHUB"), ElementsAre(0));
    EXPECT_THAT(find("  telegram\n"), ElementsAre(1));   // the scope
    EXPECT_THAT(find("group · ops"), ElementsAre(1));    // the display label
    EXPECT_THAT(find("downloads/ops"), ElementsAre(1));  // the folder
    EXPECT_THAT(find("ünïcode"), ElementsAre(2));        // only in the note
    EXPECT_THAT(find("ÜNÏCODE NOTE"), ElementsAre(2));
    EXPECT_THAT(find("note"), ElementsAre(2));
    EXPECT_THAT(find("unicode"), ElementsAre());  // no diacritic folding
    EXPECT_THAT(find("strasse"), ElementsAre());  // lower-casing, not case folding
    EXPECT_THAT(find("straße"), ElementsAre(3));
    EXPECT_THAT(find("home/u"), ElementsAre(0, 1, 2));
}

TEST_F(RuleSearchIndexTest, NeverMatchesAcrossTwoTexts) {
    // "github.com" is the label and the value; the folder follows it: no text holds both.
    EXPECT_THAT(find("github.com/home"), ElementsAre());
    EXPECT_THAT(find(std::string("github.com\0/home", 16)), ElementsAre());
    rules[0].note = std::string("a\0b", 3);
    EXPECT_THAT(find(std::string("a\0b", 3)), ElementsAre(0));
}

TEST_F(RuleSearchIndexTest, FiltersByActionOrPinWithAnyActionOnlyUnderAllAndPinned) {
    EXPECT_THAT(find("", RuleFilter::open), ElementsAre(0));
    EXPECT_THAT(find("", RuleFilter::save), ElementsAre(1, 3));
    EXPECT_THAT(find("", RuleFilter::pinned), ElementsAre(1, 2));
    EXPECT_THAT(find("home", RuleFilter::save), ElementsAre(1));
}

TEST(RuleFilter, ReadsItsRawValuesAndLabelsEachSegment) {
    EXPECT_EQ(enumFromText<RuleFilter>("pinned"), RuleFilter::pinned);
    EXPECT_EQ(enumFromText<RuleFilter>("Pinned"), std::nullopt);
    EXPECT_EQ(enumFromText<RuleFilter>("any"), std::nullopt);
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(label(RuleFilter::pinned), "已钉选");
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(label(RuleFilter::all), "All");
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune::test
