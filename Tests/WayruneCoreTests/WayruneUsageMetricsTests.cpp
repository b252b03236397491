#include "WayruneCore/WayruneUsageMetrics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

namespace wayrune {
namespace {

TEST(WayruneUsageMetrics, ValuesBelowOneReadAsZero) {
    InMemoryKeyValueStore defaults;
    defaults.setValue(WayruneUsageMetrics::autoJumpCountKey, -5);
    defaults.setValue(WayruneUsageMetrics::manualJumpCountKey, 4);
    WayruneUsageMetrics metrics(defaults);
    EXPECT_EQ(metrics.autoJumpCount(), 0);
    EXPECT_EQ(metrics.totalSavedJumps(), 4);
    EXPECT_EQ(metrics.recordAutoJump(), 1);
    EXPECT_EQ(defaults.integer(WayruneUsageMetrics::autoJumpCountKey), 1);
}

TEST(WayruneUsageMetrics, SaturatesInsteadOfOverflowing) {
    constexpr auto maximum = std::numeric_limits<std::int64_t>::max();
    InMemoryKeyValueStore defaults;
    defaults.setValue(WayruneUsageMetrics::autoJumpCountKey, maximum);
    defaults.setValue(WayruneUsageMetrics::manualJumpCountKey, maximum);
    WayruneUsageMetrics metrics(defaults);
    EXPECT_EQ(metrics.recordAutoJump(), maximum);
    EXPECT_EQ(metrics.totalSavedJumps(), maximum);
}

TEST(WayruneUsageMetrics, ConcurrentRecordsYieldDistinctConsecutiveValues) {
    InMemoryKeyValueStore defaults;
    WayruneUsageMetrics metrics(defaults);
    constexpr int perThread = 200;
    std::vector<std::int64_t> first, second;
    std::thread a([&] {
        for (int i = 0; i < perThread; ++i)
            first.push_back(metrics.recordManualJump());
    });
    std::thread b([&] {
        for (int i = 0; i < perThread; ++i)
            second.push_back(metrics.recordManualJump());
    });
    a.join();
    b.join();
    first.insert(first.end(), second.begin(), second.end());
    std::sort(first.begin(), first.end());
    for (int i = 0; i < 2 * perThread; ++i)
        EXPECT_EQ(first[i], i + 1);
}

}  // namespace
}  // namespace wayrune
