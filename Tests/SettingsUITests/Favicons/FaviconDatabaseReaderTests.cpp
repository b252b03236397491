#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include <thread>

#include <mutex>

#include <sys/stat.h>
#include <condition_variable>

#include <fstream>

#include "SettingsUI/Favicons/FaviconDatabaseReader.hpp"
#include "SettingsUI/Favicons/FaviconQuery.hpp"
#include "SettingsUITests/Favicons/FaviconStoreFixture.hpp"
#include "Support/Core/TempFolder.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

TEST(FaviconQuery, BindsHttpsAndHttpOriginsOfTheHostThenOfItsWwwForm) {
    EXPECT_THAT(FaviconQuery::origins("example.com"),
                ElementsAre("https://example.com", "http://example.com", "https://www.example.com",
                            "http://www.example.com"));
    EXPECT_THAT(FaviconQuery::origins("localhost"),
                ElementsAre("https://localhost", "http://localhost"));
    EXPECT_TRUE(FaviconQuery::origins("").empty());
}

TEST(FaviconQuery, NamesOnePlaceholderPerOriginAndSplicesNoOrigin) {
    const std::string text = FaviconQuery::statement(BrowserFamily::chromium, 4);
    EXPECT_THAT(text, ::testing::HasSubstr("IN (?1 || '/', ?2 || '/', ?3 || '/', ?4 || '/')"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("?5")));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("https")));
}

std::string familyName(const ::testing::TestParamInfo<BrowserFamily>& info) {
    return info.param == BrowserFamily::chromium ? "Chromium" : "Firefox";
}

class FaviconDatabaseReaderTest : public ::testing::TestWithParam<BrowserFamily> {
protected:
    std::filesystem::path storePath(const std::string& profile = "Profile") const {
        return folder / profile /
               (GetParam() == BrowserFamily::chromium ? "Favicons" : "favicons.sqlite");
    }
    FaviconStoreFixture& fixture() {
        if (!fixture_) {
            fixture_.emplace(GetParam(), storePath());
        }
        return *fixture_;
    }
    std::optional<FaviconBitmap> read(const std::string& host, const CancelToken& cancel = {}) {
        return FaviconDatabaseReader::readIcon(host, fixture().store(), decoder, cancel);
    }

    TempFolder folder;
    FakeFaviconDecoder decoder;
    std::optional<FaviconStoreFixture> fixture_;
};

struct PageCase {
    const char* name;
    const char* page;
    bool matches;
};

TEST_P(FaviconDatabaseReaderTest, MatchesPagesOfTheOriginFollowedByAPathOrAPortOnly) {
    const PageCase cases[] = {
        {"path", "https://example.com/a", true},
        {"port", "https://example.com:8443/", true},
        {"plainHttp", "http://example.com/", true},
        {"wwwForm", "https://www.example.com/docs", true},
        {"longerHost", "https://example.community/", false},
        {"hostAsPrefix", "https://example.com.other.test/", false},
        {"noSlash", "https://example.com", false},
        {"subdomain", "https://api.example.com/", false},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        FaviconStoreFixture store(GetParam(), folder / c.name / "favicons.sqlite");
        store.addIcon({c.page}, {{bytesOf("icon:only"), 16}});
        EXPECT_EQ(
            FaviconDatabaseReader::readIcon("example.com", store.store(), decoder).has_value(),
            c.matches);
    }
}

TEST_P(FaviconDatabaseReaderTest, PrefersTheHomePageIconOverOneUsedByMoreDeeperPages) {
    fixture().addIcon({"https://example.com/a", "https://example.com/b", "https://example.com/c"},
                      {{bytesOf("icon:deep"), 32, 10}});
    fixture().addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 32, 1}});
    ASSERT_TRUE(read("example.com"));
    EXPECT_EQ(decoder.lastDecoded(), "icon:home");
}

TEST_P(FaviconDatabaseReaderTest, TakesTheNarrowestBitmapAtLeast64WideElseTheWidest) {
    fixture().addIcon({"https://example.com/"}, {{bytesOf("icon:16"), 16},
                                                 {bytesOf("icon:128"), 128},
                                                 {bytesOf("icon:64"), 64},
                                                 {bytesOf("icon:32"), 32}});
    ASSERT_TRUE(read("example.com"));
    EXPECT_EQ(decoder.lastDecoded(), "icon:64");

    fixture().addIcon({"https://small.test/"},
                      {{bytesOf("icon:s16"), 16}, {bytesOf("icon:s32"), 32}});
    ASSERT_TRUE(read("small.test"));
    EXPECT_EQ(decoder.lastDecoded(), "icon:s32");
}

TEST_P(FaviconDatabaseReaderTest, SkipsOversizedAndUndecodablePayloadsForTheNextCandidate) {
    std::vector<std::uint8_t> huge = bytesOf("icon:huge");
    huge.resize(600'000, 'x');
    fixture().addIcon({"https://example.com/"},
                      {{huge, 64}, {bytesOf("not an image"), 32}, {bytesOf("icon:fallback"), 16}});
    ASSERT_TRUE(read("example.com"));
    EXPECT_THAT(decoder.seen(), ElementsAre("not an image", "icon:fallback"));
}

TEST_P(FaviconDatabaseReaderTest, FindsNothingBeyondThreeCandidates) {
    fixture().addIcon({"https://example.com/"}, {{bytesOf("bad 1"), 64},
                                                 {bytesOf("bad 2"), 65},
                                                 {bytesOf("bad 3"), 66},
                                                 {bytesOf("icon:fourth"), 67}});
    EXPECT_FALSE(read("example.com"));
    EXPECT_EQ(decoder.calls(), 3u);
}

TEST_P(FaviconDatabaseReaderTest, TreatsAHostFullOfQuotesAsData) {
    fixture().addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 16}});
    EXPECT_FALSE(read("x' OR '1'='1"));
    EXPECT_FALSE(read("example.com' --"));
    EXPECT_TRUE(read("example.com"));
}

TEST_P(FaviconDatabaseReaderTest, ReadsAWriteProtectedStoreInAFolderWithURISpecialCharacters) {
    FaviconStoreFixture store(GetParam(), folder / "Profile 1?mode=rw#x%20y" / "favicons.sqlite");
    store.addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 16}});
    ::chmod(store.file().c_str(), 0444);
    const auto before = std::filesystem::last_write_time(store.file());
    EXPECT_TRUE(FaviconDatabaseReader::readIcon("example.com", store.store(), decoder));
    EXPECT_EQ(std::filesystem::last_write_time(store.file()), before);
    EXPECT_EQ(FaviconDatabaseReader::readOnlyURI("/a b/Profile 1?#%/favicons.sqlite"),
              "file:/a%20b/Profile%201%3F%23%25/favicons.sqlite?mode=ro");
}

TEST_P(FaviconDatabaseReaderTest, GivesNothingForAFileThatIsNoStoreOfThisFamily) {
    const std::filesystem::path garbage = folder / "garbage.sqlite";
    std::ofstream(garbage) << "not a database at all";
    EXPECT_FALSE(FaviconDatabaseReader::readIcon("example.com", {GetParam(), garbage}, decoder));
    EXPECT_FALSE(
        FaviconDatabaseReader::readIcon("example.com", {GetParam(), folder / "missing"}, decoder));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    const BrowserFamily other =
        GetParam() == BrowserFamily::chromium ? BrowserFamily::firefox : BrowserFamily::chromium;
    fixture().addIcon({"https://example.com/"}, {{bytesOf("icon:home"), 16}});
    EXPECT_FALSE(
        FaviconDatabaseReader::readIcon("example.com", {other, fixture().file()}, decoder));
}

TEST_P(FaviconDatabaseReaderTest, StopsWhenCancelled) {
    fixture().addIcon({"https://example.com/"}, {{bytesOf("bad"), 64}, {bytesOf("icon:next"), 32}});
    CancelSource cancelled;
    cancelled.cancel();
    EXPECT_FALSE(read("example.com", cancelled.token()));
    EXPECT_EQ(decoder.calls(), 0u);

    // Cancelled while the first candidate is decoded: the next one is never tried.
    CancelSource midway;
    decoder.onDecode = [&] { midway.cancel(); };
    EXPECT_FALSE(read("example.com", midway.token()));
    EXPECT_THAT(decoder.seen(), ElementsAre("bad"));
}

TEST_P(FaviconDatabaseReaderTest, ReadsOnlyRealTablesSoAnEndlessViewEndsAtOnce) {
    // The page table replaced by a view that counts up for ever.
    const bool chromium = GetParam() == BrowserFamily::chromium;
    const std::string pages = chromium ? "icon_mapping" : "moz_pages_w_icons";
    fixture().run("DROP TABLE " + pages);
    fixture().run("CREATE VIEW " + pages +
                  " AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)"
                  " SELECT n AS id, 'https://example.com/' || n AS page_url, n AS icon_id FROM r");

    // A watchdog, so that a reader that does not stop ends the test instead of hanging it.
    CancelSource watchdog;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            watchdog.cancel();
        }
    });
    EXPECT_FALSE(read("example.com", watchdog.token()));
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    guard.join();
    EXPECT_FALSE(watchdog.token().isCancelled()) << "the lookup ran until the watchdog fired";
}

TEST(FirefoxRootIcons, AreTheSitesIconWhenNoPageLinksOneAndRankLikePageIcons) {
    TempFolder folder;
    FakeFaviconDecoder decoder;
    FaviconStoreFixture firefox(BrowserFamily::firefox, folder.path() / "p/favicons.sqlite");
    firefox.addRootIcon("http://localhost/favicon.ico", {bytesOf("icon:root16"), 16, 5});
    firefox.addRootIcon("http://localhost/favicon.ico", {bytesOf("icon:root32"), 32, 5});
    firefox.addRootIcon("http://localhost:8080/favicon.ico", {bytesOf("icon:port"), 32, 1});
    firefox.addRootIcon("http://localhost.evil/favicon.ico", {bytesOf("icon:other"), 64, 9});
    const auto read = [&](const std::string& host) {
        const auto image = FaviconDatabaseReader::readIcon(host, firefox.store(), decoder);
        return image ? decoder.lastDecoded() : std::string("<none>");
    };
    EXPECT_EQ(read("localhost"), "icon:root32");  // fresher first, then the wider below 64

    // An icon a page links to comes first.
    firefox.addIcon({"http://localhost/page"}, {{bytesOf("icon:page"), 16}});
    EXPECT_EQ(read("localhost"), "icon:page");
    EXPECT_EQ(read("example.com"), "<none>");
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, FaviconDatabaseReaderTest,
                         ::testing::Values(BrowserFamily::chromium, BrowserFamily::firefox),
                         familyName);

}  // namespace
}  // namespace wayrune::test
