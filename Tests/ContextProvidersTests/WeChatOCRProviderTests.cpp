#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "Support/ContextProviders/CapturePrinters.hpp"
#include "Support/ContextProviders/FakeOCR.hpp"
#include "Support/ContextProviders/ManualDeadlineWaiter.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

OCRTextLine line(std::string text, float confidence, double x, double y, double width = 0.3,
                 double height = 0.3) {
    return {std::move(text), confidence, CaptureRect{x, y, width, height}, false};
}

class WeChatOCRProviderTests : public testing::Test {
protected:
    WeChatOCRProviderTests() { settings.enableWeChatOCR = true; }

    // Each call gets a waiter of its own: a manual waiter serves one wait.
    WeChatOCRProvider provider() {
        waiter = std::make_shared<ManualDeadlineWaiter>();
        return WeChatOCRProvider(permission, backend, 4.5, clock, waiter);
    }

    HostAppInfo wechat{"com.tencent.xinWeChat", "WeChat", 321};
    AppSettings settings;
    std::shared_ptr<FakeScreenCapturePermission> permission =
        std::make_shared<FakeScreenCapturePermission>();
    std::shared_ptr<FakeOCRBackend> backend = std::make_shared<FakeOCRBackend>();
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<ManualDeadlineWaiter> waiter = std::make_shared<ManualDeadlineWaiter>();
};

TEST_F(WeChatOCRProviderTests, HandlesOnlyTheMessengersItCanRead) {
    const auto ocr = provider();
    for (const char* id : {"com.tencent.xinWeChat", "com.tencent.WeWorkMac", "com.bytedance.lark",
                           "COM.LARKSUITE.LARKAPP"}) {
        EXPECT_TRUE(ocr.canHandle(id)) << id;
    }
    for (const char* id :
         {"com.tinyspeck.slackmacgap", "com.hnc.Discord", "ru.keepcoder.Telegram"}) {
        EXPECT_FALSE(ocr.canHandle(id)) << id;
    }
}

TEST_F(WeChatOCRProviderTests, RecognisesTheChatAndStampsTheCaptureTime) {
    backend->lines = {line("产品讨论群", 0.9f, 0.2, 0.1), line("(12)", 0.9f, 0.52, 0.15, 0.1, 0.2)};
    backend->afterCapture = [&] { clock->advance(1); };
    const CaptureRect frame{10, 20, 1000, 700};
    const auto recognized = provider().recognizeConversation(wechat, settings, frame);
    ASSERT_TRUE(recognized);
    EXPECT_EQ(recognized->chat, (Conversation{"产品讨论群", true}));
    EXPECT_DOUBLE_EQ(recognized->capturedAt, 1'700'000'001.0);
    ASSERT_EQ(backend->captures().size(), 1u);
    EXPECT_EQ(backend->captures()[0].pid, 321);
    EXPECT_EQ(backend->captures()[0].family, IMFamily::wechat);
    EXPECT_EQ(backend->captures()[0].frame, frame);
    EXPECT_EQ(waiter->requested(), std::vector<double>{4.5});

    EXPECT_EQ(provider().recognizeContactName(wechat, settings), "产品讨论群");
    EXPECT_EQ(provider().recognizedHeaderTexts(wechat, settings),
              (std::vector<std::string>{"产品讨论群", "(12)"}));
}

TEST_F(WeChatOCRProviderTests, ClosedGateNeverCaptures) {
    backend->lines = {line("Alice", 0.9f, 0.2, 0.1)};
    CancelSource cancelled;
    cancelled.cancel();
    AppSettings off;
    HostAppInfo noProcess = wechat;
    noProcess.pid = 0;
    HostAppInfo slack{"com.tinyspeck.slackmacgap", "Slack", 5};

    EXPECT_FALSE(provider().recognizeConversation(wechat, off, std::nullopt));
    EXPECT_FALSE(provider().recognizeConversation(noProcess, settings, std::nullopt));
    EXPECT_FALSE(provider().recognizeConversation(slack, settings, std::nullopt));
    EXPECT_FALSE(
        provider().recognizeConversation(wechat, settings, std::nullopt, cancelled.token()));
    EXPECT_TRUE(provider().recognizedHeaderTexts(wechat, off).empty());
    permission->allowed = false;
    EXPECT_FALSE(provider().isGateOpen(settings));
    EXPECT_FALSE(provider().recognizeConversation(wechat, settings, std::nullopt));
    EXPECT_TRUE(backend->captures().empty());
}

TEST_F(WeChatOCRProviderTests, ALateCaptureIsAbandoned) {
    backend->holdCapture = true;
    backend->lines = {line("Alice", 0.9f, 0.2, 0.1)};
    const auto ocr = provider();
    waiter->onWait = [&] {
        ASSERT_TRUE(backend->waitForCaptures(1));
        waiter->fire();  // the 4.5 seconds run out while the capture is still going
    };
    EXPECT_FALSE(ocr.recognizeConversation(wechat, settings, std::nullopt));
    backend->release();
    // The abandoned capture sees its cancellation, drops its hold on the backend (held
    // then only by the test and the provider) and never recognises.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend.use_count() > 2 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    EXPECT_EQ(backend.use_count(), 2);
    EXPECT_EQ(backend->recognitions(), 0);
}

TEST(WeChatOCRWarmupTests, StartsOnceAndOnlyWithConsentAndPermission) {
    AppSettings settings;
    const FakeScreenCapturePermission allowed(true);
    WeChatOCRProvider::prepareIfNeeded("com.tencent.xinWeChat", settings, allowed);
    settings.enableWeChatOCR = true;
    WeChatOCRProvider::prepareIfNeeded("com.tencent.xinWeChat", settings,
                                       FakeScreenCapturePermission(false));
    WeChatOCRProvider::prepareIfNeeded("com.tinyspeck.slackmacgap", settings, allowed);
    EXPECT_FALSE(WeChatOCRProvider::hasStartedWarmup());
    WeChatOCRProvider::prepareIfNeeded("com.tencent.xinWeChat", settings, allowed);
    WeChatOCRProvider::prepareIfNeeded("com.tencent.WeWorkMac", settings, allowed);
    EXPECT_TRUE(WeChatOCRProvider::hasStartedWarmup());
}

struct CandidateRow {
    const char* name;
    std::vector<OCRTextLine> lines;
    std::optional<Conversation> expected;
};

class BestConversation : public testing::TestWithParam<CandidateRow> {};

TEST_P(BestConversation, Picks) {
    EXPECT_EQ(WeChatOCRProvider::bestConversation(GetParam().lines), GetParam().expected);
}

OCRTextLine corroborated(OCRTextLine l) {
    l.corroborated = true;
    return l;
}

const std::optional<Conversation> none;
std::optional<Conversation> chat(std::string name) {
    return Conversation{std::move(name), false};
}
std::optional<Conversation> group(std::string name) {
    return Conversation{std::move(name), true};
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BestConversation,
    testing::Values(
        CandidateRow{"ConfidentLine", {line("Alice", 0.9f, 0.2, 0.1)}, chat("Alice")},
        CandidateRow{"ExactlyTheThreshold", {line("Alice", 0.65f, 0.2, 0.1)}, chat("Alice")},
        CandidateRow{"UnsureLine", {line("Alice", 0.5f, 0.2, 0.1)}, none},
        CandidateRow{
            "UnsureButCorroborated", {corroborated(line("Alice", 0.5f, 0.2, 0.1))}, chat("Alice")},
        CandidateRow{"TouchesLeftEdge", {line("Alice", 0.9f, 0.0, 0.1)}, none},
        CandidateRow{"TouchesRightEdge", {line("Alice", 0.9f, 0.7, 0.1)}, none},
        CandidateRow{"TopTooLow", {line("Alice", 0.9f, 0.2, 0.75, 0.3, 0.2)}, none},
        CandidateRow{"NotAName", {line("10:45", 0.9f, 0.2, 0.1)}, none},
        CandidateRow{
            "TallerWins",
            {line("Bob", 0.9f, 0.2, 0.5, 0.3, 0.2), line("Alice", 0.9f, 0.2, 0.1, 0.3, 0.3)},
            chat("Alice")},
        CandidateRow{
            "EqualHeightHigherWins",
            {line("Bob", 0.9f, 0.2, 0.6, 0.3, 0.1), line("Alice", 0.9f, 0.2, 0.1, 0.3, 0.1)},
            chat("Alice")},
        CandidateRow{
            "TwoNamesSideBySide",
            {line("Alice", 0.9f, 0.1, 0.1, 0.3, 0.4), line("Bob", 0.9f, 0.5, 0.12, 0.3, 0.35)},
            none},
        CandidateRow{
            "SmallerNameBesideIsNoConflict",
            {line("Alice", 0.9f, 0.1, 0.1, 0.3, 0.4), line("Bob", 0.9f, 0.5, 0.12, 0.3, 0.3)},
            chat("Alice")},
        CandidateRow{
            "CountCloseBesideMakesAGroup",
            {line("Team", 0.9f, 0.1, 0.1, 0.3, 0.4), line("(5)", 0.9f, 0.45, 0.15, 0.05, 0.3)},
            group("Team")},
        CandidateRow{
            "CountFurtherRightDoesNot",
            {line("Team", 0.9f, 0.1, 0.1, 0.3, 0.4), line("(5)", 0.9f, 0.55, 0.15, 0.05, 0.3)},
            chat("Team")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune
