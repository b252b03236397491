#include <gtest/gtest.h>

#include "ContextProviders/IM/IMContextProvider.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"
#include "Support/ContextProviders/FakeAccessibilityReader.hpp"
#include "Support/ContextProviders/FakeOCR.hpp"
#include "Support/ContextProviders/ManualDeadlineWaiter.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

constexpr const char* wechatID = "com.tencent.xinWeChat";
constexpr std::int32_t pid = 77;
const CaptureRect windowFrame{0, 0, 1000, 700};

class IMContextProviderTests : public testing::Test {
protected:
    std::optional<ContextSnapshot> capture(std::string bundleID = wechatID,
                                           const CancelToken& token = {}) {
        waiter = std::make_shared<ManualDeadlineWaiter>();
        auto ocr = std::make_shared<WeChatOCRProvider>(permission, backend, 4.5, clock, waiter);
        return IMContextProvider(reader, ocr, clock)
            .captureContext(HostAppInfo{std::move(bundleID), "Chat", pid}, settings, token);
    }

    void showWindow(std::optional<std::string> title, std::vector<AXNodePtr> children = {}) {
        reader->show(pid, makeAXWindow(std::move(title), std::move(children), windowFrame));
    }

    std::shared_ptr<FakeAccessibilityReader> reader = std::make_shared<FakeAccessibilityReader>();
    std::shared_ptr<FakeScreenCapturePermission> permission =
        std::make_shared<FakeScreenCapturePermission>();
    std::shared_ptr<FakeOCRBackend> backend = std::make_shared<FakeOCRBackend>();
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<ManualDeadlineWaiter> waiter;
    AppSettings settings;
};

ContextKey appKey(std::string bundleID = wechatID) {
    return {AppCategory::instantMessaging, ContextSourceType::appOnly, std::move(bundleID), ""};
}

TEST_F(IMContextProviderTests, OnlyMessengersAreHandled) {
    const IMContextProvider provider(reader, nullptr, clock);
    EXPECT_FALSE(provider.canHandle("com.apple.Safari"));
    EXPECT_TRUE(provider.canHandle("COM.TENCENT.XINWECHAT"));
    EXPECT_EQ(capture("com.apple.Safari"), std::nullopt);

    showWindow("WeChat - 张三");
    const auto snapshot = capture("COM.TENCENT.XINWECHAT");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->primaryKey->scope, "COM.TENCENT.XINWECHAT");  // as received
}

TEST_F(IMContextProviderTests, ChatFromTheTitle) {
    showWindow("WeChat - 张三");
    const auto snapshot = capture();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_EQ(snapshot->primaryKey, ContextKey::contact("张三", wechatID));
    EXPECT_EQ(snapshot->contactName, "张三");
    EXPECT_EQ(snapshot->windowTitle, "WeChat - 张三");
    EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{appKey()});
    EXPECT_FALSE(snapshot->isPrivate);
    EXPECT_EQ(snapshot->category, AppCategory::instantMessaging);
    EXPECT_DOUBLE_EQ(snapshot->capturedAt, clock->now());
    EXPECT_TRUE(snapshot->isRecordable());
}

TEST_F(IMContextProviderTests, GroupDashesAreUnifiedOnlyWhereRecognitionReadsThem) {
    showWindow("Design\u2013Ops\u2010Team (12)");
    const auto wechat = capture();
    ASSERT_TRUE(wechat);
    EXPECT_EQ(wechat->primaryKey->scope, std::string(wechatID) + "#group");
    EXPECT_EQ(wechat->primaryKey->value, "Design-Ops-Team");
    EXPECT_EQ(wechat->contactName, "Design-Ops-Team");

    reader->show(pid, makeAXWindow("Design\u2013Ops (12)", {}, windowFrame));
    const auto telegram = capture("ru.keepcoder.Telegram");
    ASSERT_TRUE(telegram);
    EXPECT_EQ(telegram->primaryKey->value, "Design\u2013Ops");
}

TEST_F(IMContextProviderTests, ChatFromTheHeaderWhenTheTitleNamesNone) {
    showWindow("WeChat", {makeAXNode({.role = "AXStaticText",
                                      .value = "李四",
                                      .frame = CaptureRect{300, 20, 80, 20}})});
    const auto snapshot = capture();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-header");
    EXPECT_EQ(snapshot->primaryKey, ContextKey::contact("李四", wechatID));
}

TEST_F(IMContextProviderTests, MediaViewersAreNotChats) {
    settings.enableWeChatOCR = true;
    struct Row {
        const char* bundleID;
        const char* title;
    };
    // A viewer's English title would pass as a WeChat chat name, so it is shown in Slack,
    // whose titles need a workspace or kind to name a chat.
    for (const Row& row :
         {Row{"com.tinyspeck.slackmacgap", "Image Viewer"}, Row{wechatID, "图片预览"},
          Row{wechatID, "IMG_2041.JPG"}, Row{wechatID, "clip.mov \u2014 Preview"}}) {
        showWindow(row.title);
        const auto snapshot = capture(row.bundleID);
        ASSERT_TRUE(snapshot) << row.title;
        EXPECT_EQ(snapshot->captureMethod, "ax-preview") << row.title;
        EXPECT_EQ(snapshot->windowTitle, row.title);
        EXPECT_FALSE(snapshot->primaryKey);
        EXPECT_FALSE(snapshot->contactName);
    }
    EXPECT_TRUE(backend->captures().empty());
}

TEST_F(IMContextProviderTests, FallsBackToTheApplication) {
    showWindow("   ");
    auto snapshot = capture();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_FALSE(snapshot->windowTitle);
    EXPECT_FALSE(snapshot->primaryKey);
    EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{appKey()});

    // A messenger that cannot be recognised is never checked for screen capture.
    settings.enableWeChatOCR = true;
    showWindow("Slack");
    snapshot = capture("com.tinyspeck.slackmacgap");
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_EQ(permission->checks, 0);

    reader->trusted = false;
    snapshot = capture("com.tinyspeck.slackmacgap");
    EXPECT_EQ(snapshot->captureMethod, "app");
    EXPECT_FALSE(snapshot->windowTitle);
}

TEST_F(IMContextProviderTests, RecognitionIsTheLastSourceAndKeysLikeTheTitle) {
    settings.enableWeChatOCR = true;
    backend->lines = {{"Design\u2013Ops (12)", 0.9f, CaptureRect{0.2, 0.1, 0.4, 0.4}, false}};
    backend->afterCapture = [&] { clock->advance(2); };
    showWindow("WeChat");
    const auto recognized = capture();
    ASSERT_TRUE(recognized);
    EXPECT_EQ(recognized->captureMethod, "ocr");
    EXPECT_DOUBLE_EQ(recognized->capturedAt, 1'700'000'002.0);
    ASSERT_EQ(backend->captures().size(), 1u);
    EXPECT_EQ(backend->captures()[0].frame, windowFrame);

    showWindow("Design\u2013Ops (12)");
    const auto titled = capture();
    EXPECT_EQ(titled->captureMethod, "ax-title");
    EXPECT_EQ(titled->primaryKey, recognized->primaryKey);

    // Without trust there is no window, but recognition is still tried, without a frame.
    reader->trusted = false;
    EXPECT_EQ(capture()->captureMethod, "ocr");
    EXPECT_EQ(backend->captures().back().frame, std::nullopt);

    settings.enableWeChatOCR = false;
    EXPECT_EQ(capture()->captureMethod, "app");
}

TEST_F(IMContextProviderTests, SlowRecognitionGivesTheApplicationSnapshot) {
    settings.enableWeChatOCR = true;
    backend->lines = {{"Alice", 0.9f, CaptureRect{0.2, 0.1, 0.4, 0.4}, false}};
    backend->holdCapture = true;
    showWindow("WeChat");
    auto ocr = std::make_shared<WeChatOCRProvider>(
        permission, backend, 4.5, clock, waiter = std::make_shared<ManualDeadlineWaiter>());
    waiter->onWait = [&] {
        ASSERT_TRUE(backend->waitForCaptures(1));
        waiter->fire();
    };
    const auto snapshot = IMContextProvider(reader, ocr, clock)
                              .captureContext(HostAppInfo{wechatID, "WeChat", pid}, settings, {});
    backend->release();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_FALSE(snapshot->primaryKey);
}

}  // namespace
}  // namespace wayrune

namespace wayrune {
namespace {

TEST(IMContextProviderStandInTests, LinuxNamesTheApplication) {
    AppSettings settings;
    settings.enableWeChatOCR = true;  // consent alone does not open the gate here
    const auto snapshot =
        IMContextProvider().captureContext({wechatID, "WeChat", 4242}, settings, {});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "app");
    EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{appKey()});
}

}  // namespace
}  // namespace wayrune
