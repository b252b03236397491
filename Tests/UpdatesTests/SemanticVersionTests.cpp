#include "Updates/SemanticVersion.hpp"

#include <gtest/gtest.h>

namespace wayrune {

void PrintTo(const SemanticVersion& v, std::ostream* out) {
    *out << v.major << "." << v.minor << "." << v.patch;
    if (v.prerelease)
        *out << " pre-release \"" << *v.prerelease << "\"";
}

namespace {

TEST(SemanticVersion, ParsesLeniently) {
    struct Case {
        const char* text;
        std::optional<SemanticVersion> expected;
    };
    const auto v = [](std::int64_t major, std::int64_t minor, std::int64_t patch,
                      std::optional<std::string> prerelease = std::nullopt) {
        return SemanticVersion{major, minor, patch, std::move(prerelease)};
    };
    const std::vector<Case> cases{
        {"v1.2", v(1, 2, 0)},
        {" V1.2.0\n", v(1, 2, 0)},
        {"vv1.2", std::nullopt},
        {"v 1.2", std::nullopt},
        {"1.2.3-beta.1+exp.sha.5114", v(1, 2, 3, "beta.1")},
        {"1.0.0+build-5", v(1, 0, 0)},
        {"+1.0.0", v(1, 0, 0)},
        {"1..2", v(1, 2, 0)},
        {".5", v(5, 0, 0)},
        {"007.010", v(7, 10, 0)},
        {"1.2.3.4", std::nullopt},
        {"1.2.x", std::nullopt},
        {"1.0.0-", v(1, 0, 0)},
        {"1.0.0--rc", v(1, 0, 0, "-rc")},
        {"1.0.0-rc-2.x", v(1, 0, 0, "rc-2.x")},
        {"-1.2", v(1, 2, 0)},
        {"---", std::nullopt},
        {"+++", std::nullopt},
        {"", std::nullopt},
        {"v", std::nullopt},
        {"...", std::nullopt},
        {"1.-2", v(1, 0, 0, "2")},
        {"9223372036854775807", v(9223372036854775807, 0, 0)},
        {"9223372036854775808", std::nullopt},
        {"\xd9\xa1.2", std::nullopt},  // an Arabic-Indic digit one
        {"nightly", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SemanticVersion::parse(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(SemanticVersion, NewerFollowsPrecedenceAndTextDifferenceForNonVersions) {
    struct Case {
        const char* candidate;
        const char* reference;
        bool newer;
    };
    const std::vector<Case> cases{
        {"1.10.0", "1.9.9", true},
        {"1.9.9", "1.10.0", false},
        {"1.0.0", "1.0.0-rc.1", true},
        {"1.0.0-rc.1", "1.0.0", false},
        {"1.0.0-beta.11", "1.0.0-beta.2", true},
        {"1.0.0-beta", "1.0.0-alpha.1", true},
        {"1.0.0-alpha.1", "1.0.0-alpha", true},
        {"1.0.0-1", "1.0.0-alpha", false},
        {"1.0.0-alpha", "1.0.0-1", true},
        {"1.0.0-Beta", "1.0.0-beta", false},  // upper case ranks below lower case
        {"1.0.0-a..b", "1.0.0-a.b", false},   // the empty identifier ranks lowest
        {"2.0.0+build.5", "2.0.0+build.4", false},
        {"v2.0", "2.0.0", false},
        // Numerically equal, written differently: neither is newer, yet they are unequal.
        {"1.0.0-01", "1.0.0-1", false},
        {"1.0.0-1", "1.0.0-01", false},
        // Too large to be numeric: compared as text.
        {"1.0.0-20000000000000000000", "1.0.0-100000000000000000000", true},
        // The same letters, composed or with a combining mark, are the same identifier.
        {"1.0.0-caf\xc3\xa9", "1.0.0-cafe\xcc\x81", false},
        {"nightly", "1.0.0", true},
        {"1.0.0", "nightly", true},
        {"nightly", "nightly", false},
        {"nightly", "  nightly \n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SemanticVersion::isNewer(c.candidate, c.reference), c.newer)
            << c.candidate << " against " << c.reference;
    }
    const auto a = *SemanticVersion::parse("1.0.0-01");
    const auto b = *SemanticVersion::parse("1.0.0-1");
    EXPECT_NE(a, b);
    EXPECT_EQ(SemanticVersion::comparePrerelease("01", "1"), 1);
    EXPECT_EQ(SemanticVersion::comparePrerelease("1", "01"), 1);
    EXPECT_EQ(SemanticVersion::comparePrerelease("rc.1", "rc.1"), 0);
}

}  // namespace
}  // namespace wayrune
