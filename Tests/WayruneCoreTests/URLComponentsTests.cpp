#include "WayruneCore/URLComponents.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

using namespace std::string_literals;

TEST(URLComponents, SplitsEveryComponent) {
    const auto url =
        URLComponents::parse("https://us%65r:p%40ss@Ex%41mple.com:8080/a/b%20c?q=1/2?x#top/?");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->percentEncodedUser, "us%65r");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "p@ss");
    EXPECT_EQ(url->percentEncodedHost, "Ex%41mple.com");
    EXPECT_EQ(url->host(), "ExAmple.com");
    EXPECT_EQ(url->port, 8080);
    EXPECT_EQ(url->percentEncodedPath, "/a/b%20c");
    EXPECT_EQ(url->path(), "/a/b c");
    EXPECT_EQ(url->query(), "q=1/2?x");
    EXPECT_EQ(url->fragment(), "top/?");
    EXPECT_FALSE(url->isFileURL());
    EXPECT_EQ(url->string(), "https://us%65r:p%40ss@Ex%41mple.com:8080/a/b%20c?q=1/2?x#top/?");
}

struct Accepted {
    std::string name;
    std::string text;
    std::optional<std::string> scheme;
    std::optional<std::string> host;  // percent-encoded, as written
    std::string path;
};

class URLComponentsAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(URLComponentsAccepts, AsTheGrammarAllows) {
    const Accepted& row = GetParam();
    const auto url = URLComponents::parse(row.text);
    ASSERT_TRUE(url) << row.text;
    EXPECT_EQ(url->scheme, row.scheme);
    EXPECT_EQ(url->percentEncodedHost, row.host);
    EXPECT_EQ(url->percentEncodedPath, row.path);
    EXPECT_EQ(url->string(), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, URLComponentsAccepts,
    testing::ValuesIn(std::vector<Accepted>{
        {"FileURLWithEmptyHost", "file:///tmp/a%20b/", "file", "", "/tmp/a%20b/"},
        {"AuthorityOnly", "http://host", "http", "host", ""},
        {"EmptyAuthority", "https://", "https", "", ""},
        {"IPv6Literal", "http://[::1]:80/x", "http", "[::1]", "/x"},
        {"IPv4InIPv6", "http://[::ffff:1.2.3.4]/", "http", "[::ffff:1.2.3.4]", "/"},
        {"FutureLiteral", "http://[v1.fe80::a+en1]/", "http", "[v1.fe80::a+en1]", "/"},
        {"NoAuthority", "mailto:a@b.example", "mailto", std::nullopt, "a@b.example"},
        {"RelativePathWithColonLater", "dir/a:b", std::nullopt, std::nullopt, "dir/a:b"},
        {"NetworkPathReference", "//host/x", std::nullopt, "host", "/x"},
        {"EmptyReference", "", std::nullopt, std::nullopt, ""},
        {"SubDelimitersInPath", "http://h/!$&'()*+,;=:@-._~", "http", "h", "/!$&'()*+,;=:@-._~"},
        {"SchemeWithPlusDotDash", "svn+ssh.x-y://h/", "svn+ssh.x-y", "h", "/"},
    }),
    [](const auto& info) { return info.param.name; });

TEST(URLComponents, EmptyPortIsAbsent) {
    const auto url = URLComponents::parse("http://host:/x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), "host");
    EXPECT_FALSE(url->port);
}

struct Rejected {
    std::string name;
    std::string text;
};

class URLComponentsRejects : public testing::TestWithParam<Rejected> {};

TEST_P(URLComponentsRejects, TextOutsideTheGrammar) {
    EXPECT_FALSE(URLComponents::parse(GetParam().text)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Rows, URLComponentsRejects,
                         testing::ValuesIn(std::vector<Rejected>{
                             {"SpaceInHost", "https://exa mple.com"},
                             {"SpaceInPath", "http://host/a b"},
                             {"NonASCIIHost", "http://h\xC3\xB6st/"},
                             {"NonASCIIPath", "http://host/\xE4\xB8\xAD"},
                             {"ControlCharacter", "http://host/\x01"},
                             {"NulByte", "http://host/a\0b"s},
                             {"BarePercent", "http://host/100%"},
                             {"ShortPercent", "http://host/%4"},
                             {"NonHexPercent", "http://host/%zz"},
                             {"PercentInScheme", "ht%74p://host/"},
                             {"SchemeStartsWithDigit", "1http://host"},
                             {"EmptyScheme", "://host"},
                             {"SchemeWithUnderscore", "my_app://x"},
                             {"TwoAtSigns", "http://a@b@c/"},
                             {"PortWithLetters", "http://host:80a/"},
                             {"PortTooLarge", "http://host:65536/"},
                             {"PortTooLong", "http://host:000080/"},
                             {"TwoPorts", "http://host:1:2/"},
                             {"UnclosedLiteral", "http://[::1/"},
                             {"BadIPv6", "http://[::zz]/"},
                             {"TooManyGroups", "http://[1:2:3:4:5:6:7:8:9]/"},
                             {"EmptyLiteral", "http://[]/"},
                             {"JunkAfterLiteral", "http://[::1]x/"},
                             {"BracketInRegName", "http://a[b]/"},
                             {"BracketInPath", "http://host/[x]"},
                             {"BracketInQuery", "http://host/?a[]=1"},
                             {"PipeInPath", "http://host/a|b"},
                             {"BackslashInPath", "http://host/a\\b"},
                             {"QuoteInPath", "http://host/a\"b"},
                             {"AngleInHost", "http://ho<st/"},
                             {"BraceInQuery", "http://host/?{x}"},
                             {"CaretInPath", "http://host/a^b"},
                             {"BacktickInFragment", "http://host/#a`b"},
                             {"SecondHashInFragment", "http://host/a#b#c"},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(URLComponents, DecodedComponentsRefuseIllFormedUTF8ButKeepNul) {
    const auto undecodable = URLComponents::parse("file:///tmp/%FF");
    ASSERT_TRUE(undecodable);
    EXPECT_FALSE(undecodable->path());
    const auto withNul = URLComponents::parse("file:///tmp/a%00b");
    ASSERT_TRUE(withNul);
    EXPECT_EQ(withNul->path(), "/tmp/a\0b"s);
    EXPECT_TRUE(URLComponents::parse("FILE:///x")->isFileURL());
    EXPECT_FALSE(URLComponents::parse("files:///x")->isFileURL());
    EXPECT_FALSE(URLComponents::parse("/tmp/x")->isFileURL());
}

}  // namespace
}  // namespace wayrune
