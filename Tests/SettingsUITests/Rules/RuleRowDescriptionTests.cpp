#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SettingsUI/RuleIcons/RuleIconContent.hpp"
#include "SettingsUI/Rules/RuleInspectorDescription.hpp"
#include "SettingsUI/Rules/RuleRowDescription.hpp"
#include "SettingsUI/Rules/RulesPageTexts.hpp"
#include "SettingsUITests/Rules/RulesPageFixture.hpp"
#include "WayruneCore/CategorySymbol.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

class RuleRowDescriptionTest : public ::testing::Test {
protected:
    RuleRowDescriptionTest() {
        probe.addDirectory("/Users/me/Code").addDirectory("/Volumes/Backup");
        WayruneL10n::shared().setLanguage(AppLanguage::english);
    }
    ~RuleRowDescriptionTest() override { WayruneL10n::shared().setLanguage(AppLanguage::system); }

    RuleRowDescription row(const MemoryRule& rule) {
        return describeRuleRow(rule, applications, probe, now);
    }
    static std::vector<RuleRowAction> actions(const RuleRowDescription& row) {
        std::vector<RuleRowAction> list;
        for (const auto& button : row.buttons) {
            list.push_back(button.action);
        }
        return list;
    }

    FakeFileSystemProbe probe;
    FakeApplicationRegistry registry;
    RuleApplicationResolver applications{registry};
    double now = 1'700'000'000;
};

TEST_F(RuleRowDescriptionTest, WarnsAboutFoldersThatCannotBeOpenedAndOffersNoReveal) {
    struct Case {
        const char* name;
        const char* folder;
        std::optional<std::string> tag;
    };
    const Case cases[] = {
        {"available", "/Users/me/Code", std::nullopt},
        {"unmountedVolume", "/Volumes/Travel/Photos", "Volume Unmounted"},
        {"deleted", "/Users/me/Gone", "Unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described =
            row(makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, c.folder));
        EXPECT_EQ(described.folderAvailable, !c.tag);
        EXPECT_EQ(described.revealsOnDoubleClick, !c.tag);
        EXPECT_EQ(described.availabilityTag.has_value(), c.tag.has_value());
        if (c.tag) {
            EXPECT_EQ(described.availabilityTag->text, *c.tag);
            EXPECT_EQ(described.availabilityTag->color, ThemeColor::orange);
            EXPECT_EQ(described.folderSymbolName, "exclamationmark.triangle.fill");
            EXPECT_EQ(described.folderTextColor, ThemeColor::secondary);
            EXPECT_THAT(actions(described),
                        ElementsAre(RuleRowAction::togglePin, RuleRowAction::promote,
                                    RuleRowAction::remove));
        } else {
            EXPECT_EQ(described.folderText, "~/Code");
            EXPECT_THAT(actions(described),
                        ElementsAre(RuleRowAction::togglePin, RuleRowAction::promote,
                                    RuleRowAction::reveal, RuleRowAction::remove));
        }
    }
}

TEST_F(RuleRowDescriptionTest, OffersPromotionOnlyForDomainRules) {
    const auto promotes = [&](ContextKey key) {
        const auto buttons =
            actions(row(makeRule(1, std::move(key), PanelActionType::save, "/Users/me/Code")));
        return std::find(buttons.begin(), buttons.end(), RuleRowAction::promote) != buttons.end();
    };
    EXPECT_TRUE(promotes(ContextKey::domain("github.com")));
    EXPECT_FALSE(promotes(ContextKey::urlPathPrefix("github.com/a/b")));
    EXPECT_FALSE(promotes(ContextKey::contact("Ann", "org.telegram.desktop")));
    EXPECT_FALSE(promotes(ContextKey::app("org.gimp.GIMP", AppCategory::creative)));
}

TEST_F(RuleRowDescriptionTest, CountsHitsWithoutSingularAndAddsTheScopeOnlyWhenThereIsOne) {
    MemoryRule browser =
        makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, "/Users/me/Code");
    browser.hitCount = 1;
    browser.lastUsedAt = now - 3 * 3600;
    const auto browserRow = row(browser);
    ASSERT_EQ(browserRow.statistics.size(), 2u);
    EXPECT_EQ(browserRow.statistics[0], "1 hits");
    EXPECT_THAT(browserRow.statistics[1], ::testing::StartsWith("Used "));

    const auto chatRow = row(makeRule(2, ContextKey::group("Ops", "org.telegram.desktop"),
                                      PanelActionType::save, "/Users/me/Code", true));
    EXPECT_EQ(chatRow.statistics.back(), "org.telegram.desktop#group");
    ASSERT_EQ(chatRow.tags.size(), 3u);
    EXPECT_EQ(chatRow.tags[0], (RuleTag{"Save", ThemeColor::green, {}}));
    EXPECT_EQ(chatRow.tags[2], (RuleTag{"Pinned", ThemeColor::orange, "pin.fill"}));
    EXPECT_EQ(chatRow.buttons[0].symbolName, "pin.slash.fill");
    EXPECT_EQ(chatRow.buttons[0].tooltip, "Unpin rule");
    // The pin of a pinned rule is drawn in the "Pinned" tag's colour, the other plain.
    EXPECT_EQ(chatRow.buttons[0].activeColor, ThemeColor::orange);
    EXPECT_EQ(browserRow.buttons[0].activeColor, std::nullopt);

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(row(browser).statistics[0], "命中 1 次");
    EXPECT_EQ(row(browser).tags[0].text, "打开");
}

// Every symbol the rules page can hand to its view has a drawing.
TEST_F(RuleRowDescriptionTest, NamesOnlySymbolsOfTheCatalogue) {
    std::vector<std::string> names{"square.and.arrow.up",
                                   "square.and.arrow.down",
                                   "trash",
                                   "magnifyingglass",
                                   "xmark.circle.fill",
                                   std::string(RulesPageTexts::emptyState(true).symbolName),
                                   std::string(RulesPageTexts::emptyState(false).symbolName),
                                   "exclamationmark.triangle.fill"};
    for (bool pinned : {false, true}) {
        for (const char* folder : {"/Users/me/Code", "/Users/me/Gone"}) {
            const MemoryRule rule =
                makeRule(1, ContextKey::domain("a.test"), PanelActionType::open, folder, pinned);
            const auto described = row(rule);
            names.emplace_back(described.folderSymbolName);
            for (const auto& tag : described.tags) {
                if (!tag.symbolName.empty()) {
                    names.emplace_back(tag.symbolName);
                }
            }
            for (const auto& button : described.buttons) {
                names.emplace_back(button.symbolName);
            }
            for (const auto& button : describeRuleInspector(rule, applications, probe).buttons) {
                names.emplace_back(button.symbolName);
            }
        }
    }
    for (AppCategory category : allCases<AppCategory>()) {
        names.emplace_back(categorySymbol(category));
    }
    for (const std::string& name : names) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune::test
