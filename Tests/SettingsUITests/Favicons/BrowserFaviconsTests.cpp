#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "SettingsUI/Favicons/BrowserFavicons.hpp"
#include "SettingsUI/Favicons/FaviconStoreCopies.hpp"
#include "SettingsUITests/Favicons/FaviconStoreFixture.hpp"
#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

namespace fs = std::filesystem;

class BrowserFaviconsTest : public ::testing::Test {
protected:
    fs::path profile(const std::string& name) const {
        return home.path() / ".config/chromium" / name / "Favicons";
    }
    std::optional<Favicon> icon(const std::string& host, CancelToken cancel = {}) {
        return loop.runTask(favicons.icon(host, cancel));
    }

    TempFolder home;
    VirtualClock clock;
    VirtualLoop loop{clock};
    std::shared_ptr<FakeFaviconDecoder> decoder = std::make_shared<FakeFaviconDecoder>();
    BrowserFavicons favicons{loop, browserProfileRoots(home.path(), home.path() / ".config"),
                             decoder, clock};
};

TEST_F(BrowserFaviconsTest, RemembersAHostWithoutIconFor30Seconds) {
    FaviconStoreFixture store(BrowserFamily::chromium, profile("Default"));
    EXPECT_FALSE(icon("example.com"));

    store.addIcon({"https://example.com/"}, {{bytesOf("icon:late"), 16}});
    clock.advance(29);
    EXPECT_FALSE(icon("example.com"));
    clock.advance(2);
    EXPECT_TRUE(icon("example.com"));
}

TEST_F(BrowserFaviconsTest, ServesAFoundIconFromTheCacheFor600Seconds) {
    {
        FaviconStoreFixture store(BrowserFamily::chromium, profile("Default"));
        store.addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 16}});
    }
    ASSERT_TRUE(icon("example.com"));
    fs::remove(profile("Default"));
    clock.advance(599);
    EXPECT_TRUE(icon("example.com"));
    EXPECT_EQ(decoder->calls(), 1u);
    clock.advance(2);
    EXPECT_FALSE(icon("example.com"));
}

TEST_F(BrowserFaviconsTest, LooksForNewProfilesAtMostEvery30Seconds) {
    EXPECT_FALSE(icon("first.test"));
    {
        FaviconStoreFixture store(BrowserFamily::chromium, profile("Profile 2"));
        store.addIcon({"https://second.test/"}, {{bytesOf("icon:second"), 16}});
    }
    clock.advance(10);
    EXPECT_FALSE(icon("second.test"));
    clock.advance(21);
    EXPECT_FALSE(icon("other.test"));  // a miss after 30 s rediscovers
    clock.advance(31);                 // the cached absence of second.test ends
    EXPECT_TRUE(icon("second.test"));
}

TEST_F(BrowserFaviconsTest, TriesTheNewestStoreFirst) {
    FaviconStoreFixture older(BrowserFamily::chromium, profile("Default"));
    older.addIcon({"https://example.com/"}, {{bytesOf("icon:older"), 16}});
    fs::last_write_time(older.file(), fs::file_time_type::clock::now() - std::chrono::hours(2));
    FaviconStoreFixture newer(BrowserFamily::firefox,
                              home.path() / ".mozilla/firefox/p.default/favicons.sqlite");
    newer.addIcon({"https://example.com/"}, {{bytesOf("icon:newer"), 16}});
    ASSERT_TRUE(icon("example.com"));
    EXPECT_EQ(decoder->lastDecoded(), "icon:newer");
}

TEST_F(BrowserFaviconsTest, CachesNothingForACancelledOrEmptyRequest) {
    FaviconStoreFixture store(BrowserFamily::chromium, profile("Default"));
    store.addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 16}});
    EXPECT_FALSE(icon(""));

    CancelSource cancel;
    decoder->onDecode = [&] { cancel.cancel(); };
    icon("example.com", cancel.token());
    decoder->onDecode = nullptr;
    EXPECT_TRUE(icon("example.com"));
    EXPECT_EQ(decoder->calls(), 2u);
}

TEST_F(BrowserFaviconsTest, ForgetsTheLeastRecentlyUsedHostBeyond128) {
    FaviconStoreFixture store(BrowserFamily::chromium, profile("Default"));
    store.addIcon({"https://host0.test/"}, {{bytesOf("icon:0"), 16}});
    ASSERT_TRUE(icon("host0.test"));
    for (std::size_t i = 1; i < BrowserFavicons::cacheLimit; ++i) {
        icon("host" + std::to_string(i) + ".test");
    }
    ASSERT_TRUE(icon("host0.test"));  // used again: now the most recent
    icon("one-more.test");            // evicts host1.test, not host0.test
    EXPECT_EQ(decoder->calls(), 1u);
    store.addIcon({"https://host1.test/"}, {{bytesOf("icon:1"), 16}});
    clock.advance(BrowserFavicons::discoveryInterval);  // read at the store's next copy
    EXPECT_TRUE(icon("host1.test"));
    EXPECT_TRUE(icon("host0.test"));
    EXPECT_EQ(decoder->calls(), 2u);
}

TEST(FaviconStoreCopiesTest, CopiesEachStoreWithItsLogIntoAFolderItRemoves) {
    TempFolder folder;
    const fs::path profile = folder.path() / "profile";
    fs::create_directories(profile);
    std::ofstream(profile / "favicons.sqlite") << "database";
    std::ofstream(profile / "favicons.sqlite-wal") << "log";
    fs::path copiesFolder;
    {
        FaviconStoreCopies copies(folder.path());
        const auto stores = copies.refresh({{BrowserFamily::firefox, profile / "favicons.sqlite"},
                                            {BrowserFamily::chromium, profile / "missing"}});
        ASSERT_EQ(stores.size(), 1u);
        copiesFolder = copies.folder();
        EXPECT_EQ(stores[0].file.parent_path().parent_path(), copiesFolder);
        EXPECT_TRUE(fs::exists(fs::path(stores[0].file.string() + "-wal")));
        EXPECT_EQ(fs::status(copiesFolder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_FALSE(fs::exists(copiesFolder));

    // Without a temporary folder: no copies, and nothing thrown.
    FaviconStoreCopies nowhere(folder.path() / "absent");
    EXPECT_TRUE(nowhere.refresh({{BrowserFamily::firefox, profile / "favicons.sqlite"}}).empty());
}

TEST(FaviconBrightness, AveragesThePixelsAndDividesByCoverage) {
    struct Case {
        const char* name;
        FaviconBitmap image;
        double brightness;
    };
    const Case cases[] = {
        {"transparent", {1, 1, {0, 0, 0, 0}}, 0.5},
        {"white", {1, 1, {255, 255, 255, 255}}, 1.0},
        {"black", {1, 1, {0, 0, 0, 255}}, 0.0},
        {"whiteOnHalfTheArea", {2, 1, {255, 255, 255, 255, 0, 0, 0, 0}}, 1.0},
        {"pureGreen", {1, 1, {0, 255, 0, 255}}, 0.587},
        {"empty", {0, 0, {}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Favicon(c.image).brightness, c.brightness, 0.005);
    }
}

}  // namespace
}  // namespace wayrune::test
