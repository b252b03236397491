#include "WayruneCore/WayruneConstants.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

namespace C = WayruneConstants;

AppBundle bundleWith(nlohmann::json info) {
    return AppBundle{std::move(info)};
}

TEST(WayruneConstants, SupportEmailNeedsAnAtSign) {
    EXPECT_EQ(C::supportEmail(bundleWith({})), C::defaultSupportEmail);
    EXPECT_EQ(C::supportEmail(bundleWith({{"WayruneSupportEmail", "   "}})),
              C::defaultSupportEmail);
    EXPECT_EQ(C::supportEmail(bundleWith({{"WayruneSupportEmail", "help.example"}})),
              C::defaultSupportEmail);
    EXPECT_EQ(C::supportEmail(bundleWith({{"WayruneSupportEmail", 42}})), C::defaultSupportEmail);
    EXPECT_EQ(C::supportEmail(bundleWith({{"WayruneSupportEmail", " \nhelp@example.org\t"}})),
              "help@example.org");
}

TEST(WayruneConstants, MailtoAddsAnEncodedSubjectOnlyWhenGiven) {
    const auto bundle = bundleWith({{"WayruneSupportEmail", "help@example.org"}});
    EXPECT_EQ(C::supportMailtoURL(bundle, std::nullopt), "mailto:help@example.org");
    EXPECT_EQ(C::supportMailtoURL(bundle, ""), "mailto:help@example.org");
    EXPECT_EQ(C::supportMailtoURL(bundle, "Dialog report & more"),
              "mailto:help@example.org?subject=Dialog%20report%20%26%20more");
    // The address is written as a URL path; only one that cannot be such a path falls back.
    EXPECT_EQ(C::supportMailtoURL(bundleWith({{"WayruneSupportEmail", "a:b/c d@y"}}), std::nullopt),
              "mailto:a:b/c%20d@y");
    EXPECT_EQ(C::supportMailtoURL(bundleWith({{"WayruneSupportEmail", "//x@y"}}), std::nullopt),
              std::string("mailto:") + C::defaultSupportEmail);
}

TEST(WayruneConstants, ApplicationSupportFolderFollowsTheBuildKind) {
    const Environment environment{{"HOME", "/home/ada"}};
    const AppBundle bundle;
    EXPECT_EQ(
        C::applicationSupportDirectory(bundle, environment, WayruneBuildEnvironment::production),
        "/home/ada/.local/share/Wayrune");
    EXPECT_EQ(C::applicationSupportDirectory(bundle, environment, WayruneBuildEnvironment::sandbox),
              "/home/ada/.local/share/Wayrune-Sandbox");
    EXPECT_EQ(C::applicationSupportDirectory(bundle, {{"XDG_DATA_HOME", "/data"}, {"HOME", "/h"}},
                                             WayruneBuildEnvironment::production),
              "/data/Wayrune");
    EXPECT_EQ(
        C::applicationSupportDirectory(bundle, {{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}},
                                       WayruneBuildEnvironment::production),
        "/h/.local/share/Wayrune");
}

TEST(WayruneConstants, SiteOriginUsesOnlyAWebAddressAndDropsItsPath) {
    const auto configured = [](const char* url) { return bundleWith({{"WayruneSiteURL", url}}); };
    EXPECT_EQ(C::siteOriginURL(configured("https://example.org"), {},
                               WayruneBuildEnvironment::production),
              "https://wayrune.app");
    EXPECT_EQ(C::siteOriginURL(configured(" https://example.org:8443/notes?x#y "), {},
                               WayruneBuildEnvironment::sandbox),
              "https://example.org:8443");
    EXPECT_EQ(
        C::siteOriginURL(configured("ftp://example.org"), {}, WayruneBuildEnvironment::sandbox),
        C::sandboxSiteURL);
    EXPECT_EQ(C::siteOriginURL(configured("https:///nohost"), {}, WayruneBuildEnvironment::debug),
              C::productionSiteURL);
    // Only text that parses as a URL counts as configured.
    EXPECT_EQ(C::siteOriginURL(configured("https://ho{st/x"), {}, WayruneBuildEnvironment::sandbox),
              C::sandboxSiteURL);
    EXPECT_EQ(C::siteOriginURL(configured("https://[::1]/x"), {}, WayruneBuildEnvironment::sandbox),
              "https://[::1]");
    EXPECT_EQ(C::siteOriginURL(configured("https://host:/x"), {}, WayruneBuildEnvironment::sandbox),
              "https://host");
}

TEST(WayruneBuildEnvironment, TextForms) {
    EXPECT_EQ(enumFromText<WayruneBuildEnvironment>("sandbox"), WayruneBuildEnvironment::sandbox);
    EXPECT_EQ(toText(currentBuildEnvironment()), "production");
    EXPECT_FALSE(enumFromText<WayruneBuildEnvironment>("Production"));
}

}  // namespace
}  // namespace wayrune

namespace wayrune {
namespace {

namespace C = WayruneConstants;

std::string notesFor(std::optional<std::string> link, AppLanguage language,
                     WayruneBuildEnvironment mode = WayruneBuildEnvironment::production) {
    return C::localizedReleaseNotesURL(link, AppBundle{}, {}, language, mode);
}

TEST(WayruneConstants, ReleaseNotesFollowTheLanguageOnlyOnTheSitesChangelog) {
    const auto en = AppLanguage::english;
    const auto zh = AppLanguage::simplifiedChinese;
    struct Case {
        std::optional<std::string> link;
        AppLanguage language;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"https://wayrune.app/changelog?from=app#v2", zh,
         "https://wayrune.app/zh/changelog/?from=app#v2"},
        {"https://WWW.Wayrune.app/", en, "https://WWW.Wayrune.app/changelog/"},
        {"https://sandbox.wayrune.app:8443", zh, "https://sandbox.wayrune.app:8443/zh/changelog/"},
        {"https://wayrune.app/zh/changelog", en, "https://wayrune.app/changelog/"},
        {"https://wayrune.app/zh/changelog", zh, "https://wayrune.app/zh/changelog"},
        {"https://wayrune.app/blog/2-0", zh, "https://wayrune.app/blog/2-0"},
        {"https://example.org/changelog", zh, "https://example.org/changelog"},
        {std::nullopt, en, "https://wayrune.app/changelog/"},
        {std::nullopt, AppLanguage::system, "https://wayrune.app/changelog/"},
        {std::nullopt, zh, "https://wayrune.app/zh/changelog/"},
        // What is no URL at all falls back to the site's changelog.
        {"https://way rune.app/changelog", en, "https://wayrune.app/changelog/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notesFor(c.link, c.language), c.expected) << c.link.value_or("(none)");
    }
    EXPECT_EQ(notesFor(std::nullopt, en, WayruneBuildEnvironment::sandbox),
              "https://sandbox.wayrune.app/changelog/");
}

}  // namespace
}  // namespace wayrune
