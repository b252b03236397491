#include <gtest/gtest.h>

#include <stdexcept>

#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

using Style = StatusBanner::Style;

class SettingsStoreBannerTest : public ::testing::Test {
protected:
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
};

TEST_F(SettingsStoreBannerTest, ABannerGoesAfterItsDelayCountedFromItsOwnAppearance) {
    store.showBanner(Style::info, "first");
    h.loop.advance(3.0);
    store.showBanner(Style::success, "second");
    h.loop.advance(1.6);  // the first banner's time is up: its dismissal was cancelled
    ASSERT_TRUE(store.banner->has_value());
    EXPECT_EQ(store.banner.get()->message, "second");
    EXPECT_EQ(store.banner.get()->style, Style::success);
    h.loop.advance(2.8);
    EXPECT_TRUE(store.banner->has_value());
    h.loop.advance(0.2);
    EXPECT_FALSE(store.banner->has_value());
}

TEST_F(SettingsStoreBannerTest, TheSameTextTwiceGivesTwoBannersWithTheirOwnIdentifiers) {
    store.showBanner(Style::info, "same");
    const Uuid first = store.banner.get()->id;
    store.showBanner(Style::info, "same");
    EXPECT_NE(store.banner.get()->id, first);
}

TEST_F(SettingsStoreBannerTest, ABannerAssignedDirectlyOutlivesAPendingDismissal) {
    store.showBanner(Style::info, "timed");
    store.banner = StatusBanner{h.uuids.next(), Style::warning, "direct"};
    h.loop.advance(10);
    ASSERT_TRUE(store.banner->has_value());
    EXPECT_EQ(store.banner.get()->message, "direct");
}

TEST_F(SettingsStoreBannerTest, DismissingClearsAtOnceAndNotifiesEvenWithoutABanner) {
    int notified = 0;
    auto subscription = store.banner.subscribe([&](const auto&) { ++notified; });
    store.dismissBanner();
    EXPECT_EQ(notified, 1);
    store.showBanner(Style::error, "closing");
    store.dismissBanner();
    EXPECT_FALSE(store.banner->has_value());
    EXPECT_EQ(h.loop.pendingTimers(), 0U) << "the dismissal was cancelled";
}

TEST(SettingsStoreBannerLifetimeTest, APendingDismissalOutlivingTheStoreDoesNothing) {
    SettingsStoreHarness h;
    h.makeStore().showBanner(Style::info, "going");
    h.store.reset();
    EXPECT_NO_THROW(h.loop.advance(5));
}

struct FormatCase {
    const char* name;
    WayruneError error;
    const char* english;
    const char* chinese;
};

class FormatErrorTest : public ::testing::TestWithParam<FormatCase> {
protected:
    SettingsStoreHarness h;  // English while it lives
};

TEST_P(FormatErrorTest, GivesTheKindsTextInEachLanguage) {
    const auto& c = GetParam();
    EXPECT_EQ(SettingsStore::formatError(c.error), c.english);
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(SettingsStore::formatError(c.error), c.chinese);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormatErrorTest,
    ::testing::Values(
        FormatCase{"storage", WayruneError::storage("disk I/O error"),
                   "Local storage error (disk I/O error)", "本地存储异常（disk I/O error）"},
        FormatCase{"invalidInput", WayruneError::invalidInput("x"), "Invalid input (x)",
                   "输入无效（x）"},
        FormatCase{"permissionDenied", WayruneError::permissionDenied(PermissionKind::automation),
                   "Missing Automation permission", "缺少自动化权限"},
        FormatCase{"notFound", WayruneError::notFound("Rule A not found"),
                   "Not found (Rule A not found)", "未找到目标（Rule A not found）"},
        FormatCase{"network", WayruneError::network("offline"), "Network error (offline)",
                   "网络请求失败（offline）"},
        FormatCase{"unsupported", WayruneError::unsupported("no"), "Unavailable (no)",
                   "暂不支持（no）"},
        FormatCase{"timeout", WayruneError::timeout("5 s"), "Timed out (5 s)", "操作超时（5 s）"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatOtherErrorTest, AnotherErrorGivesItsOwnDescriptionInBothLanguages) {
    SettingsStoreHarness h;
    const std::runtime_error other("The file couldn’t be opened.");
    EXPECT_EQ(SettingsStore::formatError(other), "The file couldn’t be opened.");
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(SettingsStore::formatError(std::make_exception_ptr(other)),
              "The file couldn’t be opened.");
    EXPECT_EQ(SettingsStore::permissionDisplayName(PermissionKind::screenRecording), "屏幕录制");
}

}  // namespace
}  // namespace wayrune
