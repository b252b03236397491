#include "WayruneCore/AppSettings.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wayrune {
namespace {

using nlohmann::json;

AppSettings decode(const char* text) {
    return json::parse(text).get<AppSettings>();
}

TEST(AppSettings, MissingOrNullKeysTakeTheirDefaults) {
    EXPECT_EQ(decode("{}"), AppSettings::defaults());
    EXPECT_EQ(decode(R"({"enableAutoJump":null,"enableWeChatOCR":null,"protectFilename":null,
        "typingGuardInterval":null,"showHUD":null,"hudEdge":null,"recentFolderLimit":null,
        "learnAutomatically":null,"enableBorrowing":null,"launchAtLogin":null,
        "checkForUpdatesAutomatically":null,"verboseLogging":null,"appLanguage":null})"),
              AppSettings::defaults());

    AppSettings expected;
    expected.recentFolderLimit = 7;
    EXPECT_EQ(decode(R"({"recentFolderLimit": 7, "somethingNew": [1, 2]})"), expected);
}

TEST(AppSettings, ValuesAreKeptUnclamped) {
    const auto settings = decode(
        R"({"typingGuardInterval": 0, "recentFolderLimit": -1, "hudEdge": "bottom",
            "appLanguage": "zh-Hans", "enableAutoJump": false})");
    EXPECT_EQ(settings.typingGuardInterval, 0);
    EXPECT_EQ(settings.recentFolderLimit, -1);
    EXPECT_EQ(settings.hudEdge, AppSettings::HUDEdge::bottom);
    EXPECT_EQ(settings.appLanguage, AppLanguage::simplifiedChinese);
    EXPECT_FALSE(settings.enableAutoJump);
}

class AppSettingsRejects : public testing::TestWithParam<const char*> {};

TEST_P(AppSettingsRejects, WrongTypesAndUnknownCases) {
    EXPECT_THROW(decode(GetParam()), json::exception);
}

INSTANTIATE_TEST_SUITE_P(Documents, AppSettingsRejects,
                         testing::Values(R"({"hudEdge": "left"})", R"({"appLanguage": "fr"})",
                                         R"({"enableAutoJump": 1})", R"({"showHUD": "true"})",
                                         R"({"typingGuardInterval": true})",
                                         R"({"recentFolderLimit": 2.5})",
                                         R"({"recentFolderLimit": "3"})", R"([])"));

TEST(AppSettings, EncodesEveryKeyAndRoundTrips) {
    AppSettings changed;
    changed.hudEdge = AppSettings::HUDEdge::top;
    changed.appLanguage = AppLanguage::english;
    changed.typingGuardInterval = 1.25;
    for (const auto& settings : {AppSettings::defaults(), changed}) {
        const json encoded = settings;
        EXPECT_EQ(encoded.size(), 13u);
        EXPECT_EQ(encoded.get<AppSettings>(), settings);
        EXPECT_EQ(std::hash<AppSettings>{}(encoded.get<AppSettings>()),
                  std::hash<AppSettings>{}(settings));
    }
    EXPECT_EQ(json(changed)["appLanguage"], "en");
    EXPECT_EQ(json(changed)["hudEdge"], "top");
}

}  // namespace
}  // namespace wayrune
