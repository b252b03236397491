#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Support/Core/TempFolder.hpp"
#include "SettingsUI/RuleIcons/DesktopEntryApplicationRegistry.hpp"
#include "SettingsUI/RuleIcons/RuleFaviconLoader.hpp"
#include "SettingsUI/RuleIcons/RuleIconContent.hpp"
#include "SettingsUI/RuleIcons/RuleIconSource.hpp"
#include "SettingsUITests/RuleIcons/FakeApplicationRegistry.hpp"
#include "SettingsUITests/RuleIcons/FakeFaviconSource.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

TEST(RuleIconSource, NamesTheSiteOfWebKeysAndTheApplicationOfOthers) {
    struct Case {
        const char* name;
        ContextKey key;
        std::optional<RuleIconSource> source;
    };
    const Case cases[] = {
        {"domain", ContextKey::domain("www.Example.com"), RuleIconSource::site("example.com")},
        {"pathPrefix", ContextKey::urlPathPrefix("github.com/owner/repo"),
         RuleIconSource::site("github.com")},
        {"groupChat", ContextKey::group("Team", "org.telegram.desktop"),
         RuleIconSource::application("org.telegram.desktop")},
        {"person", ContextKey::contact("Ann", "org.telegram.desktop"),
         RuleIconSource::application("org.telegram.desktop")},
        {"appOnly", ContextKey::app("org.gimp.GIMP", AppCategory::creative),
         RuleIconSource::application("org.gimp.GIMP")},
        {"emptyScope", ContextKey::windowTitle("Doc", "", AppCategory::office), std::nullopt},
        {"noHost", ContextKey{AppCategory::browser, ContextSourceType::domain, "", ""},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RuleIconSource::from(c.key), c.source);
    }
}

class RuleIconContentTest : public ::testing::Test {
protected:
    RuleIconContent content(const ContextKey& key, std::optional<LoadedFavicon> favicon = {},
                            ColorScheme scheme = ColorScheme::light, bool selected = false) {
        return ruleIconContent(key, selected, scheme, favicon, applications);
    }

    FakeApplicationRegistry registry;
    RuleApplicationResolver applications{registry};
};

TEST_F(RuleIconContentTest, PutsABackdropBehindIconsThatWouldVanishOnTheAppearance) {
    struct Case {
        const char* name;
        double brightness;
        ColorScheme scheme;
        bool backdrop;
    };
    const Case cases[] = {
        {"nearlyWhiteOnLight", 0.9, ColorScheme::light, true},
        {"nearlyWhiteOnDark", 0.9, ColorScheme::dark, false},
        {"exactly0.8OnLight", 0.8, ColorScheme::light, false},
        {"darkOnDark", 0.1, ColorScheme::dark, true},
        {"exactly0.22OnDark", 0.22, ColorScheme::dark, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Favicon icon = faviconOfBrightness(128);
        icon.brightness = c.brightness;
        const auto shown = content(ContextKey::domain("example.com"),
                                   LoadedFavicon{"example.com", icon}, c.scheme);
        const auto* site = shown.get<RuleIconContent::SiteIcon>();
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->backdrop, c.backdrop);
        EXPECT_EQ(site->side, c.backdrop ? 21.0 : 24.0);
    }
}

TEST_F(RuleIconContentTest, ShowsTheCategorySymbolUntilTheFaviconOfThisVeryHostIsLoaded) {
    const ContextKey key = ContextKey::domain("example.com");
    EXPECT_EQ(content(key), RuleIconContent(RuleIconContent::Symbol{"globe", false}));
    EXPECT_EQ(content(key, {}, ColorScheme::light, true),
              RuleIconContent(RuleIconContent::Symbol{"globe", true}));
    const LoadedFavicon other{"other.test", faviconOfBrightness(0)};
    EXPECT_NE(content(key, other).get<RuleIconContent::Symbol>(), nullptr);
}

TEST_F(RuleIconContentTest, ShowsAnInstalledApplicationAndLooksAgainForOneThatIsNot) {
    const ContextKey chat = ContextKey::group("Team", "org.telegram.desktop");
    EXPECT_EQ(content(chat),
              RuleIconContent(RuleIconContent::Symbol{"bubble.left.and.bubble.right.fill", false}));
    registry.installed["org.telegram.desktop"] = {"Telegram", "telegram"};
    EXPECT_EQ(content(chat),
              RuleIconContent(RuleIconContent::ApplicationIcon{{"Telegram", "telegram"}}));
    content(chat);
    EXPECT_EQ(registry.lookups, 2);

    const ContextKey noScope = ContextKey::windowTitle("Doc", "", AppCategory::office);
    EXPECT_EQ(content(noScope), RuleIconContent(RuleIconContent::Symbol{"doc.text.fill", false}));
}

TEST(RuleApplicationResolver, KeepsTheLast64ApplicationsFound) {
    FakeApplicationRegistry registry;
    for (int i = 0; i <= 64; ++i) {
        registry.installed["app" + std::to_string(i)] = {std::nullopt, ""};
    }
    RuleApplicationResolver resolver(registry);
    for (int i = 0; i <= 64; ++i) {
        ASSERT_TRUE(resolver.resolve("app" + std::to_string(i)));
    }
    resolver.resolve("app64");
    EXPECT_EQ(registry.lookups, 65);
    resolver.resolve("app0");  // evicted by app64
    EXPECT_EQ(registry.lookups, 66);
}

class DesktopEntryRegistryTest : public ::testing::Test {
protected:
    void write(const std::string& folder, const std::string& id, const std::string& text) {
        const auto file = home.path() / folder / "applications" / (id + ".desktop");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    DesktopEntryApplicationRegistry registry() const {
        return DesktopEntryApplicationRegistry({home.path() / "user", home.path() / "system"});
    }
    TempFolder home;
};

TEST_F(DesktopEntryRegistryTest, ReadsNameAndIconOfTheFirstEntryFound) {
    write("system", "org.gnome.Nautilus",
          "[Desktop Entry]\nName=Files\nName[zh_CN]=文件\nIcon=org.gnome.Nautilus\n"
          "[Desktop Action new-window]\nName=New Window\n");
    write("user", "org.gimp.GIMP", "# mine\n[Desktop Entry]\nName=My\\sGIMP\nIcon=/opt/gimp.png\n");
    write("system", "org.gimp.GIMP", "[Desktop Entry]\nName=GIMP\nIcon=gimp\n");
    const auto registry = this->registry();
    EXPECT_EQ(registry.application("org.gnome.Nautilus"),
              (InstalledApplication{"Files", "org.gnome.Nautilus"}));
    EXPECT_EQ(registry.application("org.gimp.GIMP"),
              (InstalledApplication{"My GIMP", "/opt/gimp.png"}));
}

TEST_F(DesktopEntryRegistryTest, FindsNoApplicationForHiddenEntriesOrIdentifiersThatAreNoFileName) {
    write("user", "com.example.Gone", "[Desktop Entry]\nName=Gone\nHidden=true\n");
    write("system", "com.example.Gone", "[Desktop Entry]\nName=Gone\n");
    write("system", "x", "[Desktop Entry]\nName=Outside\n");
    const auto registry = this->registry();
    EXPECT_FALSE(registry.application("com.example.Gone"));
    EXPECT_FALSE(registry.application("com.example.Missing"));
    EXPECT_FALSE(registry.application("../system/applications/x"));
    EXPECT_FALSE(registry.application(""));
    EXPECT_FALSE(registry.application(".."));
}

TEST(DesktopEntryRegistry, SearchesTheUserDataFolderThenTheSystemOnes) {
    using Paths = std::vector<std::filesystem::path>;
    EXPECT_EQ(DesktopEntryApplicationRegistry::dataFolders(
                  {{"HOME", "/home/u"}, {"XDG_DATA_DIRS", "/a:relative::/b"}}),
              (Paths{"/home/u/.local/share", "/a", "/b"}));
    EXPECT_EQ(DesktopEntryApplicationRegistry::dataFolders({{"XDG_DATA_HOME", "/data"}}),
              (Paths{"/data", "/usr/local/share", "/usr/share"}));
}

class RuleFaviconLoaderTest : public ::testing::Test {
protected:
    VirtualLoop loop;
    FakeFaviconSource source{loop};
};

TEST_F(RuleFaviconLoaderTest, LooksEachHostUpOnceAndAnnouncesTheIconsThatArrive) {
    RuleFaviconLoader loader(loop, source);
    std::vector<std::string> announced;
    auto subscription =
        loader.faviconLoaded.subscribe([&](const std::string& host) { announced.push_back(host); });

    EXPECT_FALSE(loader.favicon("example.com"));
    EXPECT_FALSE(loader.favicon("example.com"));
    EXPECT_FALSE(loader.favicon("none.test"));
    loop.runUntilIdle();
    EXPECT_THAT(source.requests, ElementsAre("example.com", "none.test"));

    source.answer("example.com", faviconOfBrightness(255));
    source.answer("none.test", std::nullopt);
    loop.runUntilIdle();
    EXPECT_THAT(announced, ElementsAre("example.com"));
    const auto loaded = loader.favicon("example.com");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->host, "example.com");
    EXPECT_FALSE(loader.favicon("none.test"));
    loop.runUntilIdle();
    EXPECT_EQ(source.requests.size(), 2u);
}

TEST_F(RuleFaviconLoaderTest, DropsAnswersThatArriveAfterThePageHasGone) {
    auto loader = std::make_unique<RuleFaviconLoader>(loop, source);
    int announced = 0;
    auto subscription = loader->faviconLoaded.subscribe([&](const std::string&) { ++announced; });
    loader->favicon("example.com");
    loop.runUntilIdle();
    loader.reset();
    source.answer("example.com", faviconOfBrightness(255));
    loop.runUntilIdle();
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace wayrune::test
