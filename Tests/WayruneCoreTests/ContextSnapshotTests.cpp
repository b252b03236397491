#include "WayruneCore/ContextSnapshot.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using Source = ContextSourceType;

constexpr const char* chat = "com.example.chat";

ContextSnapshot snapshot(AppCategory category, std::optional<ContextKey> primary,
                         std::string bundleID = chat) {
    ContextSnapshot s;
    s.app = {std::move(bundleID), "App", 7};
    s.category = category;
    s.primaryKey = std::move(primary);
    s.captureMethod = "test";
    s.capturedAt = 1'700'000'000.25;
    return s;
}

ContextKey key(AppCategory category, Source source, std::string scope, std::string value) {
    return {category, source, std::move(scope), std::move(value)};
}

TEST(ContextSnapshotLookupKeys, ListsPrimaryFallbacksAndAppKeyWithoutRepeats) {
    const auto domain = key(AppCategory::browser, Source::domain, "", "example.com");
    const auto prefix = key(AppCategory::browser, Source::urlPathPrefix, "", "example.com/a");
    auto s = snapshot(AppCategory::browser, prefix, "com.browser");
    // The primary key repeats as a fallback, and the application key comes with another
    // category: both count once, at their first place.
    s.fallbackKeys = {domain, prefix, key(AppCategory::other, Source::appOnly, "com.browser", "")};
    const auto keys = s.lookupKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], prefix);
    EXPECT_EQ(keys[1], domain);
    EXPECT_EQ(keys[2], key(AppCategory::other, Source::appOnly, "com.browser", ""));
}

TEST(ContextSnapshotLookupKeys, AppKeyAloneWhenNothingElseIsKnown) {
    const auto keys = snapshot(AppCategory::office, std::nullopt, "").lookupKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], key(AppCategory::office, Source::appOnly, "", ""));
    EXPECT_EQ(keys[0].storageKey(), "appOnly||");
}

struct RecordableCase {
    const char* name;
    ContextSnapshot snapshot;
    bool recordable;
};

class ContextSnapshotRecordable : public testing::TestWithParam<RecordableCase> {};

TEST_P(ContextSnapshotRecordable, Decides) {
    EXPECT_EQ(GetParam().snapshot.isRecordable(), GetParam().recordable);
}

ContextSnapshot privateWindow() {
    auto s = snapshot(AppCategory::browser, key(AppCategory::browser, Source::domain, "", "a.com"));
    s.isPrivate = true;
    return s;
}

constexpr auto im = AppCategory::instantMessaging;

INSTANTIATE_TEST_SUITE_P(
    Snapshots, ContextSnapshotRecordable,
    testing::Values(
        RecordableCase{"privateNever", privateWindow(), false},
        RecordableCase{"emptyBundleID", snapshot(AppCategory::office, std::nullopt, ""), false},
        RecordableCase{"chatContact", snapshot(im, key(im, Source::contact, chat, "Ann")), true},
        RecordableCase{"chatGroup",
                       snapshot(im, key(im, Source::contact, std::string(chat) + "#group", "T")),
                       true},
        RecordableCase{"chatOtherAppScope",
                       snapshot(im, key(im, Source::contact, "com.other.chat", "Ann")), false},
        RecordableCase{"chatScopeDiffersInCase",
                       snapshot(im, key(im, Source::contact, "COM.example.chat", "Ann")), false},
        RecordableCase{"chatEmptyValue", snapshot(im, key(im, Source::contact, chat, "")), false},
        RecordableCase{"chatWindowTitleKey",
                       snapshot(im, key(im, Source::windowTitle, chat, "Ann")), false},
        RecordableCase{"chatNoKey", snapshot(im, std::nullopt), false},
        RecordableCase{
            "browserDomain",
            snapshot(AppCategory::browser, key(AppCategory::browser, Source::domain, "", "")),
            true},
        RecordableCase{"browserPathPrefix",
                       snapshot(AppCategory::browser,
                                key(AppCategory::browser, Source::urlPathPrefix, "", "a.com/b")),
                       true},
        RecordableCase{"browserWindowTitle",
                       snapshot(AppCategory::browser,
                                key(AppCategory::browser, Source::windowTitle, chat, "Tab")),
                       false},
        RecordableCase{"browserNoKey", snapshot(AppCategory::browser, std::nullopt), false},
        RecordableCase{"creativeNoKey", snapshot(AppCategory::creative, std::nullopt), true},
        RecordableCase{"officeNoKey", snapshot(AppCategory::office, std::nullopt), true},
        RecordableCase{"finderNoKey", snapshot(AppCategory::finder, std::nullopt), true},
        RecordableCase{"otherNoKey", snapshot(AppCategory::other, std::nullopt), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContextSnapshot, EqualityIncludesTheCaptureTime) {
    const auto first = snapshot(AppCategory::office, std::nullopt);
    auto later = first;
    EXPECT_EQ(std::hash<ContextSnapshot>{}(first), std::hash<ContextSnapshot>{}(later));
    later.capturedAt += 1;
    EXPECT_NE(first, later);
}

TEST(ContextSnapshot, JSONOmitsAbsentOptionalsAndRoundTrips) {
    auto s = snapshot(im, key(im, Source::contact, chat, "Ann"));
    s.fallbackKeys = {key(im, Source::appOnly, chat, "")};
    s.windowTitle = "Ann";
    const json full = s;
    EXPECT_EQ(full.get<ContextSnapshot>(), s);
    EXPECT_EQ(full.at("capturedAt"), 1'700'000'000.25);

    const auto bare = snapshot(AppCategory::office, std::nullopt);
    const json document = bare;
    for (const char* optional : {"windowTitle", "url", "contactName", "primaryKey"}) {
        EXPECT_FALSE(document.contains(optional)) << optional;
    }
    auto withNulls = document;
    withNulls["url"] = nullptr;
    withNulls["primaryKey"] = nullptr;
    EXPECT_EQ(withNulls.get<ContextSnapshot>(), bare);

    for (const char* required :
         {"app", "category", "isPrivate", "fallbackKeys", "captureMethod", "capturedAt"}) {
        EXPECT_TRUE(failsToDecode<ContextSnapshot>(without(document, required), required));
    }
}

}  // namespace
}  // namespace wayrune
