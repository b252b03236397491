#include "WayruneCore/JSONCoding.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FinderWindowInfo.hpp"
#include "WayruneCore/HostAppInfo.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

const json app = {{"bundleID", "com.example.editor"}, {"appName", "Editor"}, {"pid", 42}};

struct KindCase {
    const char* name;
    json document;
    const char* mention;
};

class StrictKinds : public testing::TestWithParam<KindCase> {};

TEST_P(StrictKinds, FailWithTheKeyNamed) {
    EXPECT_TRUE(failsToDecode<HostAppInfo>(GetParam().document, GetParam().mention));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, StrictKinds,
    testing::Values(KindCase{"notAnObject", json::array(), "HostAppInfo"},
                    KindCase{"missingKey", without(app, "appName"), "\"appName\" is missing"},
                    KindCase{"nullRequired", with(app, "appName", nullptr), "\"appName\" is null"},
                    KindCase{"numberForText", with(app, "bundleID", 7), "\"bundleID\""},
                    KindCase{"fractionForInteger", with(app, "pid", 1.5), "\"pid\""},
                    KindCase{"textForInteger", with(app, "pid", "42"), "\"pid\""},
                    KindCase{"aboveInt32", with(app, "pid", 2'147'483'648LL), "\"pid\""},
                    KindCase{"belowInt32", with(app, "pid", -2'147'483'649LL), "\"pid\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JSONCoding, AcceptsTheWholeRangeAndIgnoresUnknownKeys) {
    auto document = with(app, "pid", -2'147'483'648LL);
    document["futureKey"] = {1, 2, 3};
    EXPECT_EQ(document.get<HostAppInfo>().pid, -2'147'483'648LL);

    const json window = {{"path", "/w"}, {"title", "w"}, {"index", 9'223'372'036'854'775'807LL}};
    EXPECT_EQ(window.get<FinderWindowInfo>().index, 9'223'372'036'854'775'807LL);
    EXPECT_TRUE(failsToDecode<FinderWindowInfo>(with(window, "index", 9'223'372'036'854'775'808ULL),
                                                "index"));
    EXPECT_TRUE(failsToDecode<FinderWindowInfo>(with(window, "index", true), "index"));
}

TEST(JSONCoding, NestedFailuresNameTheWholePath) {
    const json snapshot = {{"app", without(app, "pid")}, {"category", "office"},
                           {"isPrivate", false},         {"fallbackKeys", json::array()},
                           {"captureMethod", "test"},    {"capturedAt", 0}};
    EXPECT_TRUE(
        failsToDecode<ContextSnapshot>(snapshot, "ContextSnapshot \"app\": HostAppInfo \"pid\""));
    auto badKey = with(snapshot, "app", app);
    badKey["fallbackKeys"] = json::array({json{{"category", "office"}}});
    EXPECT_TRUE(failsToDecode<ContextSnapshot>(badKey, "\"fallbackKeys\"[0]: ContextKey"));
}

// Documents built in memory can hold texts that are not UTF-8; quoting such a text in the
// error message must not turn the decoding error into another kind of exception.
TEST(JSONCoding, IllFormedTextsFailAsInvalidInput) {
    const std::string illFormed = "\xff\xfe";
    const json key = {
        {"category", illFormed}, {"sourceType", "domain"}, {"scope", ""}, {"value", ""}};
    EXPECT_TRUE(failsToDecode<ContextKey>(key, "\"category\" names no case"));

    const json snapshot = {{"app", app},           {"category", "office"},
                           {"isPrivate", false},   {"fallbackKeys", json::array()},
                           {"captureMethod", "t"}, {"capturedAt", illFormed}};
    EXPECT_THROW(ContextSnapshot::fromJSON(snapshot, JSONDateForm::iso8601), WayruneError);
    EXPECT_THROW((void)json(illFormed).get<Uuid>(), WayruneError);
}

}  // namespace
}  // namespace wayrune
