#include <gtest/gtest.h>

#include "ContextProviders/Browser/ChromiumEvents.hpp"
#include "Support/ContextProviders/FakeChromiumBrowser.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

using Output = BrowserScripts::Output;
using Strings = std::vector<std::string>;

class ChromiumEventsTests : public testing::Test {
protected:
    std::optional<Output> read(double timeout = 1.2, const CancelToken& token = {}) {
        return ChromiumEvents(browser.sender(), clock).read(42, timeout, token);
    }

    FakeChromiumBrowser browser;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
};

TEST(FourCharCodeTests, FoldsBytesFromTheLeft) {
    static_assert(fourCharCode("core") == 0x636F7265u);
    static_assert(fourCharCode("core") == 1668248165u);
    static_assert(fourCharCode("ID  ") == 0x49442020u);
}

TEST_F(ChromiumEventsTests, ReadsTheFrontTabAndChecksItStayedTheSame) {
    browser.beforeSend = [&](int) { clock->advance(0.1); };
    EXPECT_EQ(read(),
              Output(BrowserScripts::Ok{"normal", "", "https://docs.example.com/a", "Docs"}));
    EXPECT_EQ(browser.asked, (Strings{"cwin", "mode", "acTa", "URL ", "pnam", "cwin", "acTa"}));
    // One deadline for all sends: each gets what is left of it.
    ASSERT_EQ(browser.timeouts.size(), 7u);
    EXPECT_DOUBLE_EQ(browser.timeouts[0], 1.2);
    EXPECT_NEAR(browser.timeouts[6], 0.6, 1e-9);
}

TEST_F(ChromiumEventsTests, WindowNotAddressedByIdentifierLeavesTheChannel) {
    browser.window = AppleEventDescriptor::objectSpecifier(
        fourCharCode("cwin"), AppleEventDescriptor::enumeration(fourCharCode("indx")),
        AppleEventDescriptor::int32(1), AppleEventDescriptor::null());
    EXPECT_EQ(read(), std::nullopt);
    browser.window = FakeChromiumBrowser::reference("cwin", 7);
    browser.tab = AppleEventDescriptor::text("tab");
    EXPECT_EQ(read(), std::nullopt);
}

TEST_F(ChromiumEventsTests, AnyModeButExactlyNormalIsPrivate) {
    for (const std::optional<std::string>& mode :
         {std::optional<std::string>("incognito"), std::optional<std::string>(" normal"),
          std::optional<std::string>("")}) {
        browser.mode = mode;
        EXPECT_EQ(read(), Output(BrowserScripts::PrivateWindow{*mode, ""})) << *mode;
    }
    browser.mode.reset();  // no text in the reply
    EXPECT_EQ(read(), Output(BrowserScripts::PrivateWindow{"", ""}));
}

TEST_F(ChromiumEventsTests, TabWithoutAddressIsStillRead) {
    browser.url.reset();
    EXPECT_EQ(read(), Output(BrowserScripts::Ok{"normal", "", "", "Docs"}));
}

TEST_F(ChromiumEventsTests, SwitchingWindowOrTabMeanwhileIsUnrecognised) {
    browser.beforeSend = [&](int index) {
        if (index == 5)
            browser.window = FakeChromiumBrowser::reference("cwin", 8);
    };
    EXPECT_EQ(read(), Output(BrowserScripts::Unrecognized{}));

    browser.window = FakeChromiumBrowser::reference("cwin", 7);
    browser.asked.clear();
    browser.beforeSend = [&](int index) {
        if (index == 6)
            browser.tab = FakeChromiumBrowser::reference("CrTb", 12);
    };
    EXPECT_EQ(read(), Output(BrowserScripts::Unrecognized{}));
}

TEST_F(ChromiumEventsTests, FailuresMapByStep) {
    struct Row {
        int send;
        FakeChromiumBrowser::Fault fault;
        std::optional<Output> expected;
    };
    const std::optional<Output> unrecognized = Output(BrowserScripts::Unrecognized{});
    for (const Row& row : {Row{0, FakeChromiumBrowser::Fault::noDirectObject, std::nullopt},
                           Row{1, FakeChromiumBrowser::Fault::sendError, std::nullopt},
                           Row{2, FakeChromiumBrowser::Fault::sendError, std::nullopt},
                           Row{3, FakeChromiumBrowser::Fault::noDirectObject, unrecognized},
                           Row{6, FakeChromiumBrowser::Fault::sendError, unrecognized}}) {
        browser.asked.clear();
        browser.faults = {{row.send, row.fault}};
        EXPECT_EQ(read(), row.expected) << "send " << row.send;
    }
}

TEST_F(ChromiumEventsTests, CancelledOrExpiredBeforeASendIsUnrecognised) {
    CancelSource source;
    source.cancel();
    EXPECT_EQ(read(1.2, source.token()), Output(BrowserScripts::Unrecognized{}));
    EXPECT_TRUE(browser.asked.empty());

    browser.beforeSend = [&](int) { clock->advance(0.5); };
    EXPECT_EQ(read(1.2), Output(BrowserScripts::Unrecognized{}));
    EXPECT_EQ(browser.asked.size(), 3u);  // the fourth send found the deadline passed
}

TEST(ChromiumEventsDefaultTests, TheLinuxSenderLeavesTheChannelUnusable) {
    EXPECT_EQ(ChromiumEvents().read(42, 1.2), std::nullopt);
}

}  // namespace
}  // namespace wayrune
