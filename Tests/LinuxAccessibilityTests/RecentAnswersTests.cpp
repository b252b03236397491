#include <gtest/gtest.h>

#include <string>

#include "LinuxAccessibility/Bus/RecentAnswers.hpp"

namespace wayrune {
namespace {

using namespace std::chrono_literals;
using Clock = RecentAnswers<std::string>::Clock;

TEST(RecentAnswersTest, AnAnswerStandsOnlyForItsWindowAfterItWasGiven) {
    RecentAnswers<std::string> answers(5ms);
    const auto given = Clock::now();
    answers.keep(7, "Back", given);
    EXPECT_EQ(answers.find(7, given), "Back");
    EXPECT_TRUE(answers.has(7, given + 4ms));
    EXPECT_EQ(answers.find(7, given + 4ms), "Back");
    // Past its window it is gone for good, even for a read that claims an earlier time.
    EXPECT_FALSE(answers.has(7, given + 5ms));
    EXPECT_EQ(answers.find(7, given + 5ms), std::nullopt);
    EXPECT_EQ(answers.find(7, given + 1ms), std::nullopt);
    // An answer stamped after the read (a clock that went back) answers nothing either.
    answers.keep(8, "Forward", given + 10ms);
    EXPECT_EQ(answers.find(8, given), std::nullopt);
    EXPECT_EQ(answers.find(99, given), std::nullopt);
}

TEST(RecentAnswersTest, AChangeOfTheObjectDropsItsAnswerAlone) {
    RecentAnswers<std::string> answers(5ms);
    const auto given = Clock::now();
    answers.keep(7, "Back", given);
    answers.keep(8, "Forward", given);
    answers.forget(7);
    EXPECT_EQ(answers.find(7, given), std::nullopt);
    EXPECT_EQ(answers.find(8, given), "Forward");
    // A new answer replaces the old one.
    answers.keep(8, "Reload", given + 1ms);
    EXPECT_EQ(answers.find(8, given + 2ms), "Reload");
}

TEST(RecentAnswersTest, AnswersNobodyTookAreSweptWhileFreshOnesStay) {
    RecentAnswers<int> answers(5ms);
    const auto given = Clock::now();
    for (AtspiNode node = 1; node <= 5000; ++node)
        answers.keep(node, static_cast<int>(node), given);
    const auto later = given + 1s;
    for (AtspiNode node = 10001; node <= 14000; ++node)
        answers.keep(node, static_cast<int>(node), later);
    EXPECT_EQ(answers.size(), 4000u);
    EXPECT_EQ(answers.find(14000, later), 14000);
    EXPECT_EQ(answers.find(10001, later), 10001);
}

}  // namespace
}  // namespace wayrune
