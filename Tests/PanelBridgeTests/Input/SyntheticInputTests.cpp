#include "PanelBridge/Input/SyntheticInput.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

std::vector<std::size_t> chunkSizes(const std::u16string& text) {
    std::vector<std::size_t> sizes;
    for (const auto& chunk : unicodeChunks(text))
        sizes.push_back(chunk.size());
    return sizes;
}

TEST(UnicodeChunks, CutsAtSixteenUnitsWithoutSplittingSurrogatePairs) {
    EXPECT_TRUE(unicodeChunks(u"").empty());
    EXPECT_EQ(chunkSizes(std::u16string(16, u'a')), (std::vector<std::size_t>{16}));
    EXPECT_EQ(chunkSizes(std::u16string(33, u'a')), (std::vector<std::size_t>{16, 16, 1}));

    // 15 plain units, then a pair whose high half is the 16th unit.
    const std::u16string pairAtEdge = std::u16string(15, u'a') + u"\U0001F4C1";
    ASSERT_EQ(pairAtEdge.size(), 17u);
    const auto chunks = unicodeChunks(pairAtEdge);
    ASSERT_EQ(chunkSizes(pairAtEdge), (std::vector<std::size_t>{15, 2}));
    EXPECT_EQ(chunks[1], u"\U0001F4C1");

    // A text that ends on a high surrogate keeps it in its last chunk.
    const std::u16string loneHigh = std::u16string(15, u'a') + char16_t(0xD83D);
    EXPECT_EQ(chunkSizes(loneHigh), (std::vector<std::size_t>{16}));
}

struct ClickCase {
    const char* name;
    double sinceMouseUp;
    double sinceStart;
    double sinceKeyDown;
    bool recent;
};

class RecentClickRule : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RecentClickRule, Decides) {
    const auto& row = GetParam();
    EXPECT_EQ(clickIsRecent(row.sinceMouseUp, row.sinceStart, row.sinceKeyDown), row.recent);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Clicks, RecentClickRule,
                         ::testing::Values(ClickCase{"HalfSecondAgoNoKey", 0.5, 2.0, 5.0, true},
                                           ClickCase{"KeyPressedAfterClick", 0.5, 2.0, 0.2, false},
                                           ClickCase{"SevenTenthsAgo", 0.7, 2.0, 5.0, false},
                                           ClickCase{"BeforeSince", 0.5, 0.4, 5.0, false},
                                           ClickCase{"KeyAgeUnknown", 0.3, 2.0, nan, true},
                                           ClickCase{"KeyAgeInfinite", 0.3, 2.0, inf, true},
                                           ClickCase{"ClickAgeUnknown", nan, 2.0, 5.0, false},
                                           ClickCase{"ClickAgeNegative", -0.1, 2.0, 5.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune
