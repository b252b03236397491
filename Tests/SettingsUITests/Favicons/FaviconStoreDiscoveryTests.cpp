#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Support/Core/TempFolder.hpp"
#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"

namespace wayrune::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class FaviconStoreDiscoveryTest : public ::testing::Test {
protected:
    fs::path touch(const fs::path& relative, int ageSeconds = 0) {
        const fs::path file = home.path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "db";
        fs::last_write_time(file, base - std::chrono::seconds(ageSeconds));
        return file;
    }
    std::vector<fs::path> discovered() const {
        std::vector<fs::path> files;
        for (const FaviconStore& store :
             discoverFaviconStores(browserProfileRoots(home.path(), home.path() / ".config"))) {
            files.push_back(store.file);
        }
        return files;
    }

    TempFolder home;
    const fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(FaviconStoreDiscoveryTest, CountsChromiumDefaultAndNumberedProfilesOnly) {
    const fs::path standard = touch(".config/google-chrome/Default/Favicons");
    const fs::path numbered = touch(".config/google-chrome/Profile 1/Favicons");
    touch(".config/google-chrome/Guest Profile/Favicons");
    touch(".config/google-chrome/System Profile/Favicons");
    touch(".config/google-chrome/Profile1/Favicons");
    EXPECT_THAT(discovered(), ElementsAre(standard, numbered));
}

TEST_F(FaviconStoreDiscoveryTest, FindsEveryFamilyNewestFirstAndKeepsTableOrderOnTies) {
    const fs::path brave = touch(".config/BraveSoftware/Brave-Browser/Default/Favicons", 5);
    const fs::path chromium = touch(".config/chromium/Default/Favicons", 5);
    const fs::path firefox = touch(".mozilla/firefox/ab12cd.default-release/favicons.sqlite", 0);
    const fs::path xdgFirefox = touch(".config/mozilla/firefox/x.default/favicons.sqlite", 9);
    const fs::path zen = touch(".zen/qq.Default (release)/favicons.sqlite", 1);
    EXPECT_THAT(discovered(), ElementsAre(firefox, zen, chromium, brave, xdgFirefox));
}

TEST_F(FaviconStoreDiscoveryTest, SkipsHiddenProfilesFoldersNamedLikeStoresAndMissingRoots) {
    touch(".mozilla/firefox/.hidden/favicons.sqlite");
    fs::create_directories(home.path() / ".mozilla/firefox/Crash Reports");
    fs::create_directories(home.path() / ".config/vivaldi/Default/Favicons");
    fs::create_directories(home.path() / ".config/microsoft-edge");
    std::ofstream(home.path() / ".config/microsoft-edge/Default") << "a file, not a profile";
    EXPECT_TRUE(discovered().empty());
    EXPECT_TRUE(discoverFaviconStores({}).empty());
}

TEST(BrowserProfileRoots, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    const auto roots =
        browserProfileRoots(Environment{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}});
    ASSERT_EQ(roots.size(), 11u);
    EXPECT_EQ(roots.front(), (BrowserProfileRoot{BrowserFamily::chromium, "/cfg/google-chrome"}));
    EXPECT_EQ(roots[8], (BrowserProfileRoot{BrowserFamily::firefox, "/home/u/.mozilla/firefox"}));
    const auto relative =
        browserProfileRoots(Environment{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}});
    EXPECT_EQ(relative.front().folder, "/home/u/.config/google-chrome");
}

}  // namespace
}  // namespace wayrune::test
