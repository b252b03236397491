#include "WayruneCore/FolderCandidate.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using Source = FolderCandidate::Source;

struct NameCase {
    const char* name;
    const char* path;
    const char* displayName;
};

class FolderCandidateDisplayName : public testing::TestWithParam<NameCase> {};

TEST_P(FolderCandidateDisplayName, DefaultsToThePathsShortName) {
    const FakeFileSystemProbe probe;  // home is /Users/me
    const FolderCandidate candidate(GetParam().path, std::nullopt, Source::recent,
                                    ConfidenceTier::low, true, std::nullopt, probe);
    EXPECT_EQ(candidate.displayName, GetParam().displayName);
    EXPECT_EQ(candidate.path, GetParam().path);  // stored unchanged
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderCandidateDisplayName,
    testing::Values(NameCase{"root", "/", "/"}, NameCase{"home", "/Users/me", "~"},
                    NameCase{"homeWithSlash", "/Users/me/", "~"},
                    NameCase{"trailingSlash", "/Volumes/Work/Projects/", "Projects"},
                    NameCase{"emptyStaysEmpty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderCandidate, GivenDisplayNameIsKept) {
    const FolderCandidate candidate("/a/b", "Bee", Source::favorite, ConfidenceTier::none, false);
    EXPECT_EQ(candidate.displayName, "Bee");
}

TEST(FolderCandidate, IdentityJoinsSourceAndPath) {
    const FolderCandidate recent("/Volumes/Work/Reports", "Reports", Source::recent,
                                 ConfidenceTier::low, true);
    auto fromRule = recent;
    fromRule.source = Source::rule;
    EXPECT_EQ(recent.id(), "recent:/Volumes/Work/Reports");
    EXPECT_EQ(fromRule.id(), "rule:/Volumes/Work/Reports");
    EXPECT_NE(recent, fromRule);
}

TEST(FolderCandidate, SourceTextsAreExact) {
    EXPECT_EQ(enumFromText<Source>("finderWindow"), Source::finderWindow);
    EXPECT_EQ(enumFromText<Source>("Rule"), std::nullopt);
    EXPECT_EQ(enumFromText<Source>("FAVORITE"), std::nullopt);
    EXPECT_EQ(allCases<Source>().front(), Source::rule);
    EXPECT_EQ(allCases<Source>().back(), Source::favorite);
}

TEST(FolderCandidate, JSONRoundTripsWithOptionalRuleID) {
    FolderCandidate candidate("/a", "A", Source::rule, ConfidenceTier::high, true,
                              SequentialUuidGenerator::uuidNumber(3));
    const json document = candidate;
    EXPECT_EQ(document.at("confidence"), "high");
    EXPECT_EQ(document.get<FolderCandidate>(), candidate);
    candidate.ruleID.reset();
    EXPECT_FALSE(json(candidate).contains("ruleID"));
    EXPECT_EQ(json(candidate).get<FolderCandidate>(), candidate);
    EXPECT_TRUE(failsToDecode<FolderCandidate>(without(document, "displayName"), "displayName"));
    EXPECT_TRUE(failsToDecode<FolderCandidate>(with(document, "source", "Rule"), "source"));
}

}  // namespace
}  // namespace wayrune
