#include "WayruneCore/AppLocalization.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {
namespace {

struct OverrideCase {
    const char* name;
    std::optional<std::string_view> text;
    std::optional<AppLanguage> expected;
};

class ParseOverride : public testing::TestWithParam<OverrideCase> {};

TEST_P(ParseOverride, MapsTheVariable) {
    EXPECT_EQ(WayruneL10n::parseOverride(GetParam().text), GetParam().expected);
}

constexpr auto en = AppLanguage::english;
constexpr auto zh = AppLanguage::simplifiedChinese;

INSTANTIATE_TEST_SUITE_P(
    Values, ParseOverride,
    testing::Values(OverrideCase{"unset", std::nullopt, std::nullopt},
                    OverrideCase{"empty", "", std::nullopt},
                    OverrideCase{"blank", " \n\t", std::nullopt}, OverrideCase{"en", "en", en},
                    OverrideCase{"EN", "EN", en}, OverrideCase{"enUS", "en-US", en},
                    OverrideCase{"English", "English", en}, OverrideCase{"zh", "zh", zh},
                    OverrideCase{"zhHans", "zh-Hans", zh}, OverrideCase{"zhCN", "zh-CN", zh},
                    OverrideCase{"zhTW", "zh_TW", zh}, OverrideCase{"ZH", "ZH", zh},
                    OverrideCase{"system", " System \n", AppLanguage::system},
                    OverrideCase{"fr", "fr", std::nullopt},
                    OverrideCase{"eng", "eng", std::nullopt},
                    OverrideCase{"chinese", "chinese", std::nullopt},
                    OverrideCase{"en_US", "en_US", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

WayruneL10n makeL10n(std::optional<AppLanguage> override, std::vector<std::string> preferred) {
    return WayruneL10n(override, [preferred] { return preferred; });
}

TEST(WayruneL10n, OverrideWinsUnlessItIsSystem) {
    auto chineseOverride = makeL10n(zh, {"en-GB"});
    chineseOverride.setLanguage(en);
    EXPECT_EQ(chineseOverride.effectiveLanguage(), zh);

    auto systemOverride = makeL10n(AppLanguage::system, {"zh-CN"});
    systemOverride.setLanguage(en);
    EXPECT_EQ(systemOverride.effectiveLanguage(), en);
    systemOverride.setLanguage(AppLanguage::system);
    EXPECT_EQ(systemOverride.effectiveLanguage(), zh);
}

TEST(WayruneL10n, SystemFollowsTheFirstPreferredLanguage) {
    EXPECT_EQ(makeL10n(std::nullopt, {"zh-Hant-TW", "en"}).effectiveLanguage(), zh);
    EXPECT_EQ(makeL10n(std::nullopt, {"en-GB", "zh-CN"}).effectiveLanguage(), en);
    EXPECT_EQ(makeL10n(std::nullopt, {}).effectiveLanguage(), en);
}

class SharedL10n : public testing::Test {
protected:
    void SetUp() override { WayruneL10n::shared().setOverride(std::nullopt); }
    void TearDown() override {
        WayruneL10n::shared().setLanguage(AppLanguage::system);
        WayruneL10n::shared().setOverride(std::nullopt);
    }
};

TEST_F(SharedL10n, TextFollowsTheNextLanguageChange) {
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(L10n("Folder", "文件夹"), "Folder");
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(L10n("Folder", "文件夹"), "文件夹");
}

TEST(PreferredLanguages, ReadsLinuxLocaleVariables) {
    EXPECT_EQ(preferredLanguages({{"LANGUAGE", "zh_CN:en_GB"}, {"LANG", "en_US.UTF-8"}}),
              (std::vector<std::string>{"zh-CN", "en-GB", "en-US"}));
    EXPECT_EQ(preferredLanguages({{"LANG", "C.UTF-8"}}), std::vector<std::string>{});
}

}  // namespace
}  // namespace wayrune
