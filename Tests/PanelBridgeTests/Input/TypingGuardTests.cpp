#include "PanelBridge/Input/TypingGuard.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

constexpr double tenOClock = 36000.0;

TEST(TypingGuard, TextActivityInsideAnOpenAndAClosedSuppressionIsIgnored) {
    TypingGuard guard;
    guard.beginSuppression(tenOClock);
    guard.recordTextActivity(7, tenOClock - 1);
    EXPECT_EQ(guard.textActivity.at(7), tenOClock - 1);
    guard.recordTextActivity(7, tenOClock + 5);
    EXPECT_EQ(guard.textActivity.at(7), tenOClock - 1) << "inside the open window";

    guard.endSuppression(tenOClock + 6);
    guard.recordTextActivity(7, tenOClock + 6);
    EXPECT_EQ(guard.textActivity.at(7), tenOClock - 1) << "the end is included";
    guard.recordTextActivity(7, tenOClock + 7);
    EXPECT_EQ(guard.textActivity.at(7), tenOClock + 7);
}

TEST(TypingGuard, OverlappingJumpsKeepTheWindowOpenUntilBothEnd) {
    TypingGuard guard;
    guard.beginSuppression(tenOClock);
    guard.beginSuppression(tenOClock + 1);
    EXPECT_EQ(guard.suppressedFrom, tenOClock) << "the second jump keeps the first start";
    guard.endSuppression(tenOClock + 2);
    EXPECT_TRUE(guard.isSuppressed(tenOClock + 100)) << "one jump is still running";
    guard.endSuppression(tenOClock + 3);
    EXPECT_EQ(guard.activeSuppressionCount, 0);
    EXPECT_FALSE(guard.isSuppressed(tenOClock + 3.5));

    guard.endSuppression(tenOClock + 9);  // an unmatched end never goes below zero
    EXPECT_EQ(guard.activeSuppressionCount, 0);

    // A window reopened before the grace of the last one ran out keeps the old start.
    guard.beginSuppression(tenOClock + 8);
    EXPECT_EQ(guard.suppressedFrom, tenOClock);
    guard.endSuppression(tenOClock + 10);
    guard.beginSuppression(tenOClock + 20);
    EXPECT_EQ(guard.suppressedFrom, tenOClock + 20);
}

TEST(TypingGuard, EndBeforeStartClampsToTheStart) {
    TypingGuard guard;
    guard.beginSuppression(tenOClock);
    guard.endSuppression(tenOClock - 5);
    EXPECT_EQ(guard.suppressedUntil, tenOClock);
}

TEST(TypingGuard, KeepsTheSixteenNewestSyntheticKeysAndResetKeepsTolerance) {
    TypingGuard guard;
    for (int i = 0; i < 17; ++i)
        guard.recordSyntheticKey(i);
    ASSERT_EQ(guard.syntheticKeys.size(), 16u);
    EXPECT_EQ(guard.syntheticKeys.front(), 1.0);
    EXPECT_TRUE(guard.isNearSyntheticKey(16.3));
    EXPECT_FALSE(guard.isNearSyntheticKey(16.4));
    EXPECT_FALSE(guard.isNearSyntheticKey(0.0)) << "the oldest was dropped";

    guard.syntheticTolerance = 0.5;
    guard.beginSuppression(tenOClock);
    guard.recordTextActivity(1, 1.0);
    guard.reset();
    TypingGuard expected;
    expected.syntheticTolerance = 0.5;
    EXPECT_EQ(guard, expected);
}

}  // namespace
}  // namespace wayrune
