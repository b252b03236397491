#include "WayruneCore/ISO8601Date.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

struct DateCase {
    const char* name;
    double seconds;
    const char* text;
};

class ISO8601DateRoundTrip : public testing::TestWithParam<DateCase> {};

TEST_P(ISO8601DateRoundTrip, WritesAndReadsTheText) {
    EXPECT_EQ(formatISO8601Date(GetParam().seconds), GetParam().text);
    EXPECT_EQ(parseISO8601Date(GetParam().text), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ISO8601DateRoundTrip,
    testing::Values(DateCase{"epoch", 0, "1970-01-01T00:00:00Z"},
                    DateCase{"backupExample", 1'740'817'800, "2025-03-01T08:30:00Z"},
                    DateCase{"leapDay", 1'709'251'199, "2024-02-29T23:59:59Z"},
                    DateCase{"before1970", -86'400, "1969-12-31T00:00:00Z"},
                    DateCase{"yearZero", -62'167'219'200, "0000-01-01T00:00:00Z"},
                    DateCase{"lastSecondOf9999", 253'402'300'799, "9999-12-31T23:59:59Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ISO8601Date, DropsTheFractionRoundingDown) {
    EXPECT_EQ(formatISO8601Date(1'740'817'800.999), "2025-03-01T08:30:00Z");
    EXPECT_EQ(formatISO8601Date(-0.5), "1969-12-31T23:59:59Z");
}

TEST(ISO8601Date, RefusesDatesItCannotWrite) {
    for (const double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          253'402'300'800.0, -62'167'219'201.0, 1e300}) {
        EXPECT_THROW(formatISO8601Date(seconds), WayruneError) << seconds;
    }
}

class MalformedISO8601Date : public testing::TestWithParam<const char*> {};

TEST_P(MalformedISO8601Date, IsRejected) {
    EXPECT_EQ(parseISO8601Date(GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedISO8601Date,
    testing::Values("2025-03-01T08:30:00.250Z", "2025-03-01T08:30:00+02:00", "2025-03-01T08:30:00",
                    "2025-03-01T08:30:00z", "2025-03-01t08:30:00Z", "2025-03-01 08:30:00Z",
                    "2025-03-01T08:30Z", "2025-3-01T08:30:00Z", " 2025-03-01T08:30:00Z",
                    "2025-03-01T08:30:00Z ", "2025-02-29T08:30:00Z", "2024-02-30T08:30:00Z",
                    "2025-04-31T08:30:00Z", "2025-13-01T08:30:00Z", "2025-00-01T08:30:00Z",
                    "2025-03-00T08:30:00Z", "2025-03-01T24:00:00Z", "2025-03-01T08:60:00Z",
                    "2025-03-01T08:30:60Z", "+025-03-01T08:30:00Z", "2025-03-01T08:3a:00Z", ""));

TEST(ISO8601Date, CenturyLeapYearsFollowTheGregorianRule) {
    EXPECT_TRUE(parseISO8601Date("2000-02-29T00:00:00Z"));
    EXPECT_FALSE(parseISO8601Date("1900-02-29T00:00:00Z"));
}

}  // namespace
}  // namespace wayrune
