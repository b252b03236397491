#include "WayruneCore/PathUtilities.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "Support/Core/FakeFileSystemProbe.hpp"

namespace wayrune {
namespace {

using namespace std::string_literals;
namespace PU = PathUtilities;

// A macOS-shaped disk: home /Users/me (current directory /Users/me/work), a second user,
// one mounted volume, a plain file where a volume would be, the /private twins of /var,
// an unreadable folder and a file.
FakeFileSystemProbe macLayout() {
    FakeFileSystemProbe probe;
    probe.addDirectory("/Users/me/Documents/Reports")
        .addDirectory("/Users/me/work")
        .addDirectory("/Users/me/a")
        .addDirectory("/Users/me/Locked/Inner")
        .setReadable("/Users/me/Locked", false)
        .addFile("/Users/me/notes.txt")
        .addDirectory("/Users/bob/Music")
        .addUser("bob", "/Users/bob")
        .addDirectory("/Volumes/Disk/Projects")
        .addFile("/Volumes/Plain")
        .addDirectory("/var/folders/x")
        .addDirectory("/private/var/folders/x")
        .setCurrentDirectory("/Users/me/work");
    return probe;
}

template <class Row>
std::string rowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// ---- normalizeDirectory ----

struct TextRow {
    std::string name;
    std::string input;
    std::string expected;
};

class NormalizeDirectory : public testing::TestWithParam<TextRow> {};

TEST_P(NormalizeDirectory, GivesTheCanonicalPath) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::normalizeDirectory(GetParam().input, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NormalizeDirectory,
    testing::ValuesIn(std::vector<TextRow>{
        {"Empty", "", ""},
        {"Blank", " \t\n ", ""},
        {"TrimsAndExpandsHome", "  ~/Documents/ \n", "/Users/me/Documents"},
        {"TrimsUnicodeWhiteSpace", "\u3000/tmp/x\u00A0\u2028", "/tmp/x"},
        {"KeepsInnerBlanks", "/tmp/a b/ c", "/tmp/a b/ c"},
        {"FileURLIsDecoded", "file:///tmp/a%20b/", "/tmp/a b"},
        {"FileURLHostIsIgnored", "file://localhost/tmp/x", "/tmp/x"},
        {"FileURLPathIsStandardised", "file:///tmp/./a/../b//", "/tmp/b"},
        {"FileURLWithoutPathIsEmpty", "file://", ""},
        {"FileURLTildeIsAName", "file:///~/x", "/~/x"},
        {"FileURLEncodedNulIsRejected", "file:///tmp/a%00b", ""},
        {"FileURLUndecodablePathIsRejected", "file:///tmp/%FF", ""},
        {"UnparsableFileURLStaysText", "file:///tmp/a b", "/Users/me/work/file:/tmp/a b"},
        {"OtherSchemeStaysText", "https://x.com/a", "/Users/me/work/https:/x.com/a"},
        {"RawNulIsRejected", "/tmp/a\0b"s, ""},
        {"IllFormedUTF8IsRejected", "/tmp/\xC3(", ""},
        {"Root", "/", "/"},
        {"RepeatedRoot", "///", "/"},
        {"TildeAlone", "~", "/Users/me"},
        {"TildeSlash", "~/", "/Users/me"},
        {"TildeUser", "~bob/Music/", "/Users/bob/Music"},
        {"TildeUserAlone", "~bob", "/Users/bob"},
        {"UnknownUserIsRelative", "~nobody/x", "/Users/me/work/~nobody/x"},
        {"InnerTildeIsAName", "/a/~/b", "/a/~/b"},
        {"RelativeWithParent", "a/../b", "/Users/me/work/b"},
        {"Dot", ".", "/Users/me/work"},
        {"DotDot", "..", "/Users/me"},
        {"RepeatedSlashesAndDots", "/a//b/./c/", "/a/b/c"},
        {"ParentOfRootIsRoot", "/a/b/../../../..", "/"},
        {"LeadingParent", "/../x", "/x"},
        {"DotNamesAreNames", "/a/.hidden/.../..x", "/a/.hidden/.../..x"},
        {"PrivateDroppedWhenRestExists", "/private/var/folders/x/", "/var/folders/x"},
        {"PrivateKeptWhenRestMissing", "/private/nowhere", "/private/nowhere"},
        {"PrivateAloneKept", "/private", "/private"},
        {"PrivateLookalikeKept", "/privateer/var/folders/x", "/privateer/var/folders/x"},
        {"PrivateAfterParentResolution", "/tmp/../private/var/folders/x", "/var/folders/x"},
    }),
    rowName<TextRow>);

TEST(NormalizeDirectoryProbing, TouchesTheFileSystemOnlyForPrivate) {
    auto probe = macLayout();
    PU::normalizeDirectory("~/Documents/../x/./y", probe);
    PU::normalizeDirectory("file:///tmp/a%00b", probe);
    EXPECT_TRUE(probe.probedPaths().empty());
    PU::normalizeDirectory("/private/tmp/x", probe);
    EXPECT_EQ(probe.probedPaths(), std::vector<std::string>{"/tmp/x"});
}

TEST(NormalizeDirectoryProbing, WithoutCurrentDirectoryOnlyAbsolutePathsResolve) {
    auto probe = macLayout();
    probe.setCurrentDirectory(std::nullopt);
    EXPECT_EQ(PU::normalizeDirectory("a/b", probe), "");
    EXPECT_EQ(PU::normalizeDirectory("/a/b", probe), "/a/b");
    EXPECT_EQ(PU::normalizeDirectory("~/a", probe), "/Users/me/a");
}

// ---- availability ----

struct PathTruthRow {
    std::string name;
    std::string path;
    bool expected;
};

class IsDirectoryAvailable : public testing::TestWithParam<PathTruthRow> {};

TEST_P(IsDirectoryAvailable, NeedsAnExistingReadableDirectory) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::isDirectoryAvailable(GetParam().path, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsDirectoryAvailable,
                         testing::ValuesIn(std::vector<PathTruthRow>{
                             {"ExistingDirectory", "/Users/me/Documents", true},
                             {"NormalisedFirst", " ~/Documents/Reports/ ", true},
                             {"FileURL", "file:///Users/me/Documents", true},
                             {"Root", "/", true},
                             {"File", "/Users/me/notes.txt", false},
                             {"Unreadable", "/Users/me/Locked", false},
                             {"Missing", "/Users/me/Nothing", false},
                             {"Empty", "", false},
                             {"NulNeverReachesTheProbe", "/Users/me\0/x"s, false},
                         }),
                         rowName<PathTruthRow>);

class IsOnUnmountedVolume : public testing::TestWithParam<PathTruthRow> {};

TEST_P(IsOnUnmountedVolume, LooksOnlyAtTheVolumeFolder) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::isOnUnmountedVolume(GetParam().path, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsOnUnmountedVolume,
                         testing::ValuesIn(std::vector<PathTruthRow>{
                             {"MissingVolume", "/Volumes/Missing/x", true},
                             {"MissingVolumeItself", "/Volumes/Missing", true},
                             {"VolumeIsAFile", "/Volumes/Plain/x", true},
                             {"NormalisedFirst", "file:///Volumes/Missing/a%20b/", true},
                             {"MountedVolumeMissingFolder", "/Volumes/Disk/Nothing/deep", false},
                             {"VolumesItself", "/Volumes", false},
                             {"VolumesWithSlash", "/Volumes/", false},
                             {"OutsideVolumes", "/Users/me/Nothing", false},
                             {"CaseMatters", "/volumes/Missing/x", false},
                             {"Root", "/", false},
                             {"Empty", "", false},
                         }),
                         rowName<PathTruthRow>);

TEST(IsOnUnmountedVolumeRoot, FollowsTheProbesVolumesRoot) {
    auto probe = macLayout();
    probe.setVolumesRoot("/media/me").addDirectory("/media/me/USB");
    EXPECT_TRUE(PU::isOnUnmountedVolume("/media/me/Card/DCIM", probe));
    EXPECT_FALSE(PU::isOnUnmountedVolume("/media/me/USB/x", probe));
    EXPECT_FALSE(PU::isOnUnmountedVolume("/media/me", probe));
    EXPECT_FALSE(PU::isOnUnmountedVolume("/Volumes/Missing/x", probe));
    EXPECT_EQ(PU::nearestAvailableAncestor("/media/me/Card/DCIM", probe), std::nullopt);
}

struct AncestorRow {
    std::string name;
    std::string path;
    std::optional<std::string> expected;
};

class NearestAvailableAncestor : public testing::TestWithParam<AncestorRow> {};

TEST_P(NearestAvailableAncestor, WalksUpButNeverToRootOrVolumes) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::nearestAvailableAncestor(GetParam().path, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NearestAvailableAncestor,
    testing::ValuesIn(std::vector<AncestorRow>{
        {"AvailableItself", "/Users/me/Documents/", "/Users/me/Documents"},
        {"MissingUnderExisting", "/Users/me/Documents/Gone/Deeper", "/Users/me/Documents"},
        {"SkipsUnreadable", "/Users/me/Locked/Gone", "/Users/me"},
        {"SkipsFile", "/Users/me/notes.txt/x", "/Users/me"},
        {"OnMountedVolume", "/Volumes/Disk/Projects/Gone", "/Volumes/Disk/Projects"},
        {"UnmountedVolumeStopsAtVolumes", "/Volumes/Missing/x", std::nullopt},
        {"RootIsNeverGiven", "/", std::nullopt},
        {"VolumesIsNeverGiven", "/Volumes", std::nullopt},
        {"StopsBeforeRoot", "/nowhere/deep", std::nullopt},
        {"Empty", "", std::nullopt},
        // "/Users/me/a " does not exist; re-normalising it would test "/Users/me/a".
        {"AncestorNamesKeepTheirBlanks", "/Users/me/a /b", "/Users/me"},
    }),
    rowName<AncestorRow>);

// ---- isPath, abbreviatingHome, displayName ----

struct PairRow {
    std::string name;
    std::string first;
    std::string second;
    bool expected;
};

class IsPathInside : public testing::TestWithParam<PairRow> {};

TEST_P(IsPathInside, ComparesWholeComponents) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::isPath(GetParam().first, GetParam().second, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsPathInside,
                         testing::ValuesIn(std::vector<PairRow>{
                             {"AnythingInsideRoot", "/a/b", "/", true},
                             {"RootInsideRoot", "/", "/", true},
                             {"Equal", "/a/b", "/a/b", true},
                             {"Below", "/a/b", "/a", true},
                             {"SiblingWithSamePrefix", "/a/bc", "/a/b", false},
                             {"ParentIsNotInsideChild", "/a", "/a/b", false},
                             {"NormalisesBoth", "~/x/../y/", "/Users/me/", true},
                             {"EmptyChild", "", "/", false},
                             {"EmptyParent", "/a", " ", false},
                         }),
                         rowName<PairRow>);

class AbbreviatingHome : public testing::TestWithParam<TextRow> {};

TEST_P(AbbreviatingHome, WritesTheHomeAsTilde) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::abbreviatingHome(GetParam().input, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AbbreviatingHome,
                         testing::ValuesIn(std::vector<TextRow>{
                             {"Home", "/Users/me/", "~"},
                             {"BelowHome", "/Users/me/Documents/Reports", "~/Documents/Reports"},
                             {"LookalikeOfHome", "/Users/meow/x", "/Users/meow/x"},
                             {"ElsewhereNormalised", "/tmp//x/", "/tmp/x"},
                             {"Empty", "", ""},
                         }),
                         rowName<TextRow>);

class DisplayName : public testing::TestWithParam<TextRow> {};

TEST_P(DisplayName, IsShortForPeople) {
    const auto probe = macLayout();
    EXPECT_EQ(PU::displayName(GetParam().input, probe), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayName,
                         testing::ValuesIn(std::vector<TextRow>{
                             {"Root", "/", "/"},
                             {"Home", "~", "~"},
                             {"LastComponent", "/Users/me/Documents/", "Documents"},
                             {"FileURL", "file:///tmp/a%20b", "a b"},
                             {"BlankIsReturnedUnchanged", "  \t", "  \t"},
                             {"Empty", "", ""},
                         }),
                         rowName<TextRow>);

// ---- hosts ----

class NormalizeHost : public testing::TestWithParam<TextRow> {};

TEST_P(NormalizeHost, GivesTheBareLowerCaseHost) {
    EXPECT_EQ(PU::normalizeHost(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NormalizeHost,
                         testing::ValuesIn(std::vector<TextRow>{
                             {"TrimsLowersDropsWwwAndDot", "  WWW.Example.COM. \n", "example.com"},
                             {"DropsPort", "host:8080", "host"},
                             {"KeepsBracketedLiteral", "[::1]:8080", "[::1]"},
                             {"UnclosedBracketCutAtColon", "[::1", "["},
                             {"TrailingDotGoesBeforeWww", "www.", "www"},
                             {"WwwRemovedOnce", "www.www.x.org", "www.x.org"},
                             {"AllTrailingDots", "example.com...", "example.com"},
                             {"UnicodeLowerCase", "ÄBC.de", "äbc.de"},
                             {"Empty", "", ""},
                         }),
                         rowName<TextRow>);

class HostIsWithin : public testing::TestWithParam<PairRow> {};

TEST_P(HostIsWithin, NeedsEqualityOrADotBoundary) {
    EXPECT_EQ(PU::host(GetParam().first, GetParam().second), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostIsWithin,
                         testing::ValuesIn(std::vector<PairRow>{
                             {"Itself", "example.com", "example.com", true},
                             {"Subdomain", "a.b.example.com", "example.com", true},
                             {"NormalisesBoth", "WWW.Docs.Example.com:443", "www.example.com.",
                              true},
                             {"SameLettersNoDot", "badexample.com", "example.com", false},
                             {"ParentIsNotWithinChild", "example.com", "a.example.com", false},
                             {"EmptyHost", "", "example.com", false},
                             {"EmptyParent", "example.com", "", false},
                         }),
                         rowName<PairRow>);

// ---- webURLComponents, normalizedHost ----

struct WebRow {
    std::string name;
    std::string text;
    std::optional<std::string> host;  // decoded host of the accepted URL; absent: refused
    std::string scheme = "https";
};

class WebURLComponents : public testing::TestWithParam<WebRow> {};

TEST_P(WebURLComponents, AcceptsOnlyWebURLsWithAHost) {
    const WebRow& row = GetParam();
    const auto url = PU::webURLComponents(row.text);
    if (!row.host) {
        EXPECT_FALSE(url) << url->string();
        return;
    }
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), row.host);
    EXPECT_EQ(url->scheme, row.scheme);
}

INSTANTIATE_TEST_SUITE_P(Rows, WebURLComponents,
                         testing::ValuesIn(std::vector<WebRow>{
                             {"BareHostGainsHttps", " example.com ", "example.com"},
                             {"HostWithPortAndPath", "localhost:8080/x", "localhost"},
                             {"HostWithPath", "host/path?q#f", "host"},
                             {"HttpKept", "http://Example.com/a", "Example.com", "http"},
                             {"SchemeCaseIgnored", "HTTPS://x.org", "x.org", "HTTPS"},
                             {"EncodedHostDecoded", "https://ex%41mple.com/", "exAmple.com"},
                             {"AddressLiteral", "https://[::1]:8080/x", "[::1]"},
                             {"SchemeWithoutSlashesBecomesHost", "http:/x", "http"},
                             {"OtherScheme", "ftp://host/x", std::nullopt},
                             {"FileScheme", "file:///tmp", std::nullopt},
                             {"SchemeAlone", "https://", std::nullopt},
                             {"EmptyHost", "https:///path", std::nullopt},
                             {"Empty", "  ", std::nullopt},
                             {"Space", "exa mple.com", std::nullopt},
                             {"NonASCIIHost", "https://例子.com", std::nullopt},
                             {"PortNotANumber", "https://host:port/", std::nullopt},
                             {"OpaqueSchemeReadAsBadPort", "javascript:alert(1)", std::nullopt},
                             {"AboutBlank", "about:blank", std::nullopt},
                             {"BadPercent", "https://a.com/%zz", std::nullopt},
                             {"BracketInQuery", "https://a.com/?q=[1]", std::nullopt},
                             // A host decoding to a delimiter would put it into the keys
                             // built from the host ("a.b/" as a domain).
                             {"EncodedSlashInHost", "https://a.b%2F/docs", std::nullopt},
                             {"EncodedBackslashInHost", "https://a.b%5C/docs", std::nullopt},
                             {"EncodedQuestionMarkInHost", "https://a.b%3F/", std::nullopt},
                             {"EncodedAtInHost", "https://me%40a.b/", std::nullopt},
                             {"EncodedSpaceInHost", "https://a%20b.com/", std::nullopt},
                             {"EncodedNulInHost", "https://a.b%00/", std::nullopt},
                         }),
                         rowName<WebRow>);

TEST(NormalizedHostFromURL, IsTheNormalisedHostOrNothing) {
    EXPECT_EQ(PU::normalizedHost("https://WWW.GitHub.com:443/org"), "github.com");
    EXPECT_EQ(PU::normalizedHost("docs.example.org/x"), "docs.example.org");
    EXPECT_EQ(PU::normalizedHost("https://./x"), std::nullopt);  // host normalises to empty
    EXPECT_EQ(PU::normalizedHost("https://a.b%2F/docs"), std::nullopt);
    EXPECT_EQ(PU::pathPrefix("https://a.b%2F/docs", 1), std::nullopt);
    EXPECT_EQ(PU::normalizedHost("ftp://example.org"), std::nullopt);
    EXPECT_EQ(PU::normalizedHost(""), std::nullopt);
}

// ---- segments, pathPrefix, normalizePathPrefix, url ----

struct SegmentsRow {
    std::string name;
    std::string url;
    std::vector<std::string> expected;
};

class Segments : public testing::TestWithParam<SegmentsRow> {};

TEST_P(Segments, AreTakenFromTheText) {
    EXPECT_EQ(PU::segments(GetParam().url), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, Segments,
                         testing::ValuesIn(std::vector<SegmentsRow>{
                             {"SchemeAndHostOnly", "https://host", {}},
                             {"HostOnly", "host", {}},
                             {"HostWithSlash", "host/", {}},
                             {"EmptyPiecesQueryFragmentDropped", "host/a//b/?q=/c#/d", {"a", "b"}},
                             {"FragmentBeforeQuery", "host/a#x?y/z", {"a"}},
                             {"SchemeUserPortDropped", "  https://u:p@h:1/x/y  ", {"x", "y"}},
                             {"SchemeWithoutSlashesCountsAsHost", "https:/x/y", {"x", "y"}},
                             {"EncodedSlashWrittenBack", "https://host/a%2fb", {"a%2Fb"}},
                             {"ReservedWrittenBack", "host/a%3Fb%23c%25d", {"a%3Fb%23c%25d"}},
                             {"UnreservedDecoded", "host/%41%62", {"Ab"}},
                             {"EncodedPercentStaysEncoded", "host/%2541", {"%2541"}},
                             {"UTF8Decoded", "host/%E4%B8%AD", {"中"}},
                             {"UndecodableKept", "host/100%", {"100%"}},
                             {"IllFormedUTF8Kept", "host/%FF", {"%FF"}},
                             {"CaseKept", "host/MiXed/CASE", {"MiXed", "CASE"}},
                         }),
                         rowName<SegmentsRow>);

struct PrefixRow {
    std::string name;
    std::string url;
    int depth;
    std::optional<std::string> expected;
};

class PathPrefix : public testing::TestWithParam<PrefixRow> {};

TEST_P(PathPrefix, IsTheHostAndLeadingSegments) {
    EXPECT_EQ(PU::pathPrefix(GetParam().url, GetParam().depth), GetParam().expected);
}

constexpr int kUnlimited = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Rows, PathPrefix,
    testing::ValuesIn(std::vector<PrefixRow>{
        {"Depth", "https://github.com/org/repo/issues?q=1", 2, "github.com/org/repo"},
        {"DepthZeroIsHost", "https://github.com/org/repo", 0, "github.com"},
        {"NegativeDepthIsHost", "https://github.com/org/repo", -3, "github.com"},
        {"DepthAboveCount", "https://github.com/org/repo", 9, "github.com/org/repo"},
        {"Unlimited", "https://github.com/a/b/c/d", kUnlimited, "github.com/a/b/c/d"},
        {"HostNormalisedSegmentsNot", "WWW.Example.com/A/b", 1, "example.com/A"},
        {"NoPath", "example.com", 3, "example.com"},
        {"NotWeb", "ftp://example.com/a", 1, std::nullopt},
        {"HostNormalisesToEmpty", "https://./a", 1, std::nullopt},
        {"Unparsable", "https://example.com/a b", 1, std::nullopt},
    }),
    rowName<PrefixRow>);

class NormalizePathPrefix : public testing::TestWithParam<TextRow> {};

TEST_P(NormalizePathPrefix, IsHostAndSegmentsOrLowerCaseText) {
    EXPECT_EQ(PU::normalizePathPrefix(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NormalizePathPrefix,
                         testing::ValuesIn(std::vector<TextRow>{
                             {"FullURL", "https://WWW.GitHub.com/Org/Repo/?tab=1#x",
                              "github.com/Org/Repo"},
                             {"StoredForm", "  GitHub.com/Org//Repo/ ", "github.com/Org/Repo"},
                             {"HostOnly", "github.com", "github.com"},
                             {"EncodedSegments", "github.com/a%2Fb/%41", "github.com/a%2Fb/A"},
                             {"NotAURLIsTrimmedAndLowered", "  Not A URL ", "not a url"},
                             {"OtherSchemeIsTrimmedAndLowered", "ftp://Host/A", "ftp://host/a"},
                             {"Empty", "", ""},
                         }),
                         rowName<TextRow>);

struct MatchRow {
    std::string name;
    std::string url;
    std::string prefix;
    bool expected;
};

class URLMatchesPathPrefix : public testing::TestWithParam<MatchRow> {};

TEST_P(URLMatchesPathPrefix, NeedsTheHostAndEveryPrefixSegment) {
    EXPECT_EQ(PU::url(GetParam().url, GetParam().prefix), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, URLMatchesPathPrefix,
    testing::ValuesIn(std::vector<MatchRow>{
        {"MoreSegments", "https://github.com/org/repo/issues", "github.com/org/repo", true},
        {"SameSegments", "https://github.com/org/repo", "github.com/org/repo", true},
        {"HostPrefixMatchesAll", "https://github.com/x/y", "github.com", true},
        {"HostPrefixMatchesBareHost", "https://github.com", "github.com", true},
        {"PrefixGivenAsURL", "https://www.github.com/org/repo", "https://github.com/org", true},
        {"EncodingDoesNotMatter", "https://github.com/%41/b", "github.com/A", true},
        {"SubdomainIsNotParent", "https://api.github.com/org/repo", "github.com/org", false},
        {"ParentIsNotSubdomain", "https://github.com/org", "api.github.com/org", false},
        {"SegmentCaseMatters", "https://github.com/Org/repo", "github.com/org", false},
        {"WholeSegmentsOnly", "https://github.com/orgs/x", "github.com/org", false},
        {"PrefixLongerThanURL", "https://github.com/org", "github.com/org/repo", false},
        {"EmptyURL", "", "github.com", false},
        {"EmptyPrefix", "https://github.com/a", " ", false},
        {"URLNotWeb", "ftp://github.com/a", "github.com", false},
    }),
    rowName<MatchRow>);

// ---- normalizeLabel ----

class NormalizeLabel : public testing::TestWithParam<TextRow> {};

TEST_P(NormalizeLabel, GivesOneCanonicalSpelling) {
    EXPECT_EQ(PU::normalizeLabel(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NormalizeLabel,
                         testing::ValuesIn(std::vector<TextRow>{
                             {"FullWidthBecomesASCII", "ＡＢＣ１２３", "ABC123"},
                             {"Composes", "Rene\xCC\x81", "René"},
                             {"DirectionalIsolates", "\u2068Alice\u2069", "Alice"},
                             {"EmbeddingsAndOverrides", "\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee",
                              "abcde"},
                             {"ZeroWidthAndMarks", "A\u200Bl\u200Ci\u200Dc\u200Ee\u200F", "Alice"},
                             {"ByteOrderMark", "\uFEFFBob", "Bob"},
                             {"RunsOfWhiteSpace", "  Team \t\n\r\n Chat  ", "Team Chat"},
                             {"UnicodeSpaces", "a\u00A0b\u3000c\u2029d", "a b c d"},
                             {"InvisibleBetweenSpaces", "a \u200B b", "a b"},
                             // A mark that follows a space belongs to it and goes with it.
                             {"SpaceWithCombiningMarkSeparates", "a \u0301b", "a b"},
                             {"CaseKept", "MiXed Case", "MiXed Case"},
                             {"OtherFormatCharactersKept", "a\u2060b", "a\u2060b"},
                             {"OnlyInvisible", "\u200B\u2066\uFEFF", ""},
                             {"Empty", "", ""},
                         }),
                         rowName<TextRow>);

TEST(NormalizeLabelInput, IllFormedUTF8BecomesReplacementCharacter) {
    EXPECT_EQ(PU::normalizeLabel("a\xFF b"), "a\xEF\xBF\xBD b");
}

}  // namespace
}  // namespace wayrune
