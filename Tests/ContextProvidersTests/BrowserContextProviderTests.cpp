#include <gtest/gtest.h>

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"
#include "Support/ContextProviders/FakeAccessibilityReader.hpp"
#include "Support/ContextProviders/FakeChromiumBrowser.hpp"
#include "Support/ContextProviders/FakeScriptRunner.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

constexpr std::int32_t pid = 501;
constexpr const char* chromeID = "com.google.Chrome";
constexpr const char* safariID = "com.apple.Safari";
constexpr const char* firefoxID = "org.mozilla.firefox";

// A pause that returns at once, moving the virtual clock by what was asked.
class InstantPause final : public DeadlineWaiter {
public:
    explicit InstantPause(std::shared_ptr<VirtualClock> clock) : clock_(std::move(clock)) {}
    void wait(double seconds, const CancelToken&) const override {
        requested.push_back(seconds);
        clock_->advance(seconds);
    }
    mutable std::vector<double> requested;

private:
    std::shared_ptr<VirtualClock> clock_;
};

AXNodePtr addressField(std::string value, std::string description = "Search or enter address") {
    return makeAXNode(
        {.role = "AXTextField", .value = std::move(value), .description = std::move(description)});
}

AXNodePtr toolbar(std::vector<AXNodePtr> children = {}) {
    return makeAXNode({.role = "AXToolbar", .children = std::move(children)});
}

class BrowserContextProviderTests : public testing::Test {
protected:
    std::optional<ContextSnapshot> capture(std::string bundleID, bool withEvents = true,
                                           const CancelToken& token = {}) {
        std::optional<ChromiumEvents> events;
        if (withEvents)
            events.emplace(browser.sender(), clock);
        const BrowserContextProvider provider(scripts, reader, 1.8, std::move(events), clock, clock,
                                              pause);
        return provider.captureContext(HostAppInfo{std::move(bundleID), "Browser", pid}, {}, token);
    }

    void show(AXNodePtr window, std::vector<AXNodePtr> others = {}) {
        reader->show(pid, std::move(window), std::move(others));
    }

    ContextKey appKey(const std::string& bundleID) const {
        return {AppCategory::browser, ContextSourceType::appOnly, bundleID, ""};
    }

    void expectPrivate(const std::optional<ContextSnapshot>& snapshot, const std::string& method) {
        ASSERT_TRUE(snapshot);
        EXPECT_TRUE(snapshot->isPrivate);
        EXPECT_EQ(snapshot->captureMethod, method);
        EXPECT_FALSE(snapshot->windowTitle);
        EXPECT_FALSE(snapshot->url);
        EXPECT_FALSE(snapshot->primaryKey);
        EXPECT_TRUE(snapshot->fallbackKeys.empty());
        EXPECT_FALSE(snapshot->isRecordable());
    }

    void expectAppOnly(const std::optional<ContextSnapshot>& snapshot,
                       const std::string& bundleID) {
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->captureMethod, "app");
        EXPECT_FALSE(snapshot->isPrivate);
        EXPECT_FALSE(snapshot->primaryKey);
        EXPECT_FALSE(snapshot->windowTitle);
        EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{appKey(bundleID)});
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeAccessibilityReader> reader = std::make_shared<FakeAccessibilityReader>();
    std::shared_ptr<FakeScriptRunner> scripts = std::make_shared<FakeScriptRunner>();
    std::shared_ptr<InstantPause> pause = std::make_shared<InstantPause>(clock);
    FakeChromiumBrowser browser;
};

TEST_F(BrowserContextProviderTests, HandlesOnlyBrowsers) {
    EXPECT_EQ(capture("com.tencent.xinWeChat"), std::nullopt);
    EXPECT_TRUE(BrowserContextProvider::usesAppleScript(safariID));
    EXPECT_FALSE(BrowserContextProvider::usesAppleScript(firefoxID));
    EXPECT_FALSE(BrowserContextProvider::usesAppleScript("com.example.editor"));
}

TEST_F(BrowserContextProviderTests, PrivateTitleStopsBeforeAskingTheBrowser) {
    show(makeAXWindow("New Tab (Incognito)"));
    expectPrivate(capture(chromeID), "ax-private");
    EXPECT_TRUE(browser.asked.empty());
    EXPECT_TRUE(scripts->runs().empty());
}

TEST_F(BrowserContextProviderTests, SiteFromAppleEvents) {
    show(makeAXWindow("Docs - Google Chrome"));
    browser.url = "https://www.Docs.example.com/guide/intro";
    browser.title = "  Intro   guide ";
    const auto snapshot = capture(chromeID);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "appleevents");
    EXPECT_EQ(snapshot->url, "https://www.Docs.example.com/guide/intro");
    EXPECT_EQ(snapshot->primaryKey, ContextKey::domainFromURL("https://docs.example.com"));
    EXPECT_EQ(snapshot->windowTitle, "Intro guide");
    EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{appKey(chromeID)});
    EXPECT_DOUBLE_EQ(snapshot->capturedAt, clock->now());
    EXPECT_TRUE(snapshot->isRecordable());
    EXPECT_TRUE(scripts->runs().empty());

    browser.mode = "incognito";
    expectPrivate(capture(chromeID), "appleevents-private");
}

TEST_F(BrowserContextProviderTests, AnsweredButUnrecognisedEventsSkipTheScript) {
    show(makeAXWindow("Docs"));
    browser.beforeSend = [&](int index) {
        if (index == 5)
            browser.window = FakeChromiumBrowser::reference("cwin", 99);
    };
    scripts->reply(
        FakeScriptRunner::browserOk("normal", "Docs", "https://docs.example.com", "Docs"));
    expectAppOnly(capture(chromeID), chromeID);
    EXPECT_TRUE(scripts->runs().empty());
}

TEST_F(BrowserContextProviderTests, ScriptGetsWhatTheEventsLeft) {
    show(makeAXWindow("Docs"));
    // The events take 1.2 seconds and find no window addressed by identifier.
    browser.window = AppleEventDescriptor::text("window 1");
    browser.beforeSend = [&](int) { clock->advance(1.2); };
    scripts->reply(FakeScriptRunner::browserOk("normal", "Docs", "docs.example.com/a", "Docs"));
    const auto snapshot = capture(chromeID);
    ASSERT_EQ(scripts->runs().size(), 1u);
    EXPECT_NEAR(scripts->runs()[0].timeout, 0.6, 1e-9);
    EXPECT_EQ(snapshot->captureMethod, "applescript");
    EXPECT_EQ(snapshot->url, "https://docs.example.com/a");

    // Nothing left: no script at all.
    browser.beforeSend = [&](int) { clock->advance(1.8); };
    expectAppOnly(capture(chromeID), chromeID);
    EXPECT_EQ(scripts->runs().size(), 1u);
}

struct ReplyRow {
    const char* name;
    const char* bundleID;
    std::string reply;
    std::string method;                // expected capture method
    std::optional<std::string> url;    // expected url
    std::optional<std::string> title;  // expected title
};

class ScriptReply : public BrowserContextProviderTests,
                    public testing::WithParamInterface<ReplyRow> {};

TEST_P(ScriptReply, IsJudged) {
    const ReplyRow& row = GetParam();
    // A Safari window it can check: it has a toolbar.
    show(makeAXWindow("Start", {toolbar()}));
    scripts->reply(row.reply);
    const auto snapshot = capture(row.bundleID, false);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, row.method);
    EXPECT_EQ(snapshot->isPrivate, row.method.ends_with("-private"));
    EXPECT_EQ(snapshot->url, row.url);
    EXPECT_EQ(snapshot->windowTitle, row.title);
    EXPECT_EQ(snapshot->primaryKey.has_value(), row.url.has_value());
}

using S = FakeScriptRunner;
INSTANTIATE_TEST_SUITE_P(
    Replies, ScriptReply,
    testing::Values(
        ReplyRow{"SafariPlain", safariID, S::browserOk("", "Start", "https://a.example/x", "Page"),
                 "applescript", "https://a.example/x", "Page"},
        ReplyRow{"SafariKeywordInTabTitle", safariID,
                 S::browserOk("", "Start", "https://a.example", "Private Browsing"),
                 "applescript-private", std::nullopt, std::nullopt},
        ReplyRow{"NormalModeVouchesForTabTitle", chromeID,
                 S::browserOk("normal", "Guide", "https://a.example", "Open a private window"),
                 "applescript", "https://a.example", "Open a private window"},
        ReplyRow{"KeywordInWindowName", chromeID,
                 S::browserOk("normal", "Guide - Private Window", "https://a.example", "Guide"),
                 "applescript-private", std::nullopt, std::nullopt},
        ReplyRow{"ModeWithBlankAndCapital", chromeID,
                 S::browserOk(" Normal", "Guide", "https://a.example", "Open a private window"),
                 "applescript", "https://a.example", "Open a private window"},
        ReplyRow{"SilentChromiumMode", chromeID,
                 S::browserOk("", "Guide", "https://a.example", "Guide"), "applescript-private",
                 std::nullopt, std::nullopt},
        ReplyRow{"PrivateLine", chromeID, S::browserPrivate("incognito", "Guide"),
                 "applescript-private", std::nullopt, std::nullopt},
        ReplyRow{"AddressWithSpace", chromeID,
                 S::browserOk("normal", "Guide", "not an address", "Guide"), "applescript",
                 std::nullopt, "Guide"},
        ReplyRow{"TitleFallsBackToWindowThenAccessibility", chromeID,
                 S::browserOk("normal", "", "https://a.example", ""), "applescript",
                 "https://a.example", "Start"},
        ReplyRow{"NoWindow", chromeID, "NOWINDOW\n", "app", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserContextProviderTests, FailedScriptGivesTheApplication) {
    show(makeAXWindow("Docs"));
    scripts->fail(ScriptFailures::NotAuthorized{});
    expectAppOnly(capture(chromeID, false), chromeID);
    scripts->fail(ScriptFailures::TimedOut{});
    expectAppOnly(capture("company.thebrowser.Browser"), "company.thebrowser.Browser");
    EXPECT_TRUE(browser.asked.empty());  // Arc is never asked with Apple events

    CancelSource cancelled;
    cancelled.cancel();
    expectAppOnly(capture(chromeID, false, cancelled.token()), chromeID);
}

TEST_F(BrowserContextProviderTests, UncheckableSafariWindowCountsAsPrivate) {
    show(makeAXNode({.role = "AXWindow", .subrole = "AXStandardWindow"}));
    scripts->reply(S::browserOk("", "Start", "https://a.example", "Page"));
    expectPrivate(capture(safariID), "ax-unverified");
    reader->trusted = false;
    expectPrivate(capture(safariID), "ax-unverified");
    EXPECT_TRUE(scripts->runs().empty());
}

TEST_F(BrowserContextProviderTests, GeckoAddressBar) {
    show(makeAXWindow("Guide — Mozilla Firefox",
                      {toolbar({addressField("developer.example.org/docs/guide")})}));
    const auto snapshot = capture(firefoxID);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax");
    EXPECT_EQ(snapshot->url, "https://developer.example.org/docs/guide");
    EXPECT_EQ(snapshot->windowTitle, "Guide — Mozilla Firefox");
    EXPECT_TRUE(scripts->runs().empty());
}

// Chromium's omnibox shows the address without its scheme; the shown document states it
// in full, and is taken while the omnibox shows the same host.
TEST_F(BrowserContextProviderTests, ChromiumOmniboxTakesTheShownDocumentsFullAddress) {
    const auto window = [](std::string shown) {
        const auto page =
            makeAXNode({.role = "AXWebArea", .url = "http://127.0.0.1:8080/docs/a?q=1"});
        return makeAXWindow(
            "Docs - Chromium",
            {makeAXNode(
                {.role = "AXGroup",
                 .children = {toolbar({addressField(std::move(shown), "Address and search bar")}),
                              makeAXNode({.role = "AXGroup", .children = {page}})}})});
    };
    const struct {
        const char* shown;
        const char* url;
    } cases[] = {
        {"127.0.0.1:8080/docs/a?q=1", "http://127.0.0.1:8080/docs/a?q=1"},
        // What the user typed over it names another site: the omnibox is taken as it is.
        {"example.org/guide", "https://example.org/guide"},
        {"https://example.org/guide", "https://example.org/guide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        show(window(c.shown));
        const auto snapshot = capture("chromium");
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->captureMethod, "ax");
        EXPECT_EQ(snapshot->url, c.url);
    }
}

TEST_F(BrowserContextProviderTests, GeckoWindowStillLoadingIsReadOnceMore) {
    const auto loading = makeAXWindow("Mozilla Firefox");
    const auto loaded = makeAXWindow("Guide", {toolbar({addressField("example.org/guide")})});
    reader->processes[pid] = {{loading, loaded}, {loading}};
    const auto snapshot = capture(firefoxID);
    EXPECT_EQ(pause->requested, std::vector<double>{0.18});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->url, "https://example.org/guide");
    EXPECT_EQ(snapshot->windowTitle, "Guide");

    // Still nothing after the pause: the title alone, and only one retry.
    reader->processes[pid] = {{loading}, {loading}};
    const auto titleOnly = capture(firefoxID);
    EXPECT_EQ(pause->requested.size(), 2u);
    EXPECT_EQ(titleOnly->captureMethod, "ax");
    EXPECT_EQ(titleOnly->windowTitle, "Mozilla Firefox");
    EXPECT_FALSE(titleOnly->url);
    EXPECT_EQ(titleOnly->fallbackKeys, std::vector<ContextKey>{appKey(firefoxID)});
}

TEST_F(BrowserContextProviderTests, GeckoOtherWindows) {
    const auto front = makeAXWindow("Downloads", {toolbar()});
    const auto one = makeAXWindow("Guide", {toolbar({addressField("example.org/guide")})});
    const auto two = makeAXWindow("News", {toolbar({addressField("news.example.com")})});
    show(front, {one});
    EXPECT_EQ(capture(firefoxID)->url, "https://example.org/guide");
    EXPECT_EQ(capture(firefoxID)->windowTitle, "Guide");

    show(front, {one, two});
    const auto ambiguous = capture(firefoxID);
    EXPECT_EQ(ambiguous->captureMethod, "ax");
    EXPECT_FALSE(ambiguous->url);
    EXPECT_EQ(ambiguous->windowTitle, "Downloads");
    EXPECT_TRUE(pause->requested.empty());  // a toolbar was there: no retry

    show(front, {one, makeAXWindow("Private Browsing")});
    expectPrivate(capture(firefoxID), "ax-private");
}

TEST_F(BrowserContextProviderTests, WithoutAccessibilityGeckoNamesTheApplication) {
    reader->trusted = false;
    expectAppOnly(capture(firefoxID), firefoxID);
}

}  // namespace
}  // namespace wayrune

namespace wayrune {
namespace {

// On Linux the reader sees no window, Apple events fail and there is no script tool: a
// Chromium browser is known by its application alone, and a Safari window, which cannot
// be checked, counts as private.
TEST(BrowserContextProviderStandInTests, LinuxNamesTheApplication) {
    const BrowserContextProvider provider;
    const auto chrome = provider.captureContext({chromeID, "Chrome", 4242}, {}, {});
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->captureMethod, "app");
    EXPECT_FALSE(chrome->isPrivate);
    const auto safari = provider.captureContext({safariID, "Safari", 4243}, {}, {});
    ASSERT_TRUE(safari);
    EXPECT_EQ(safari->captureMethod, "ax-unverified");
    EXPECT_TRUE(safari->isPrivate);
}

}  // namespace
}  // namespace wayrune
