#include <ostream>

#include <gtest/gtest.h>

#include "ContextProviders/Browser/BrowserContextProvider.hpp"

namespace wayrune {
namespace {

struct AddressCase {
    const char* name;
    std::string input;
    std::optional<std::string> expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const AddressCase& row, std::ostream* os) {
    *os << row.name;
}

std::string rowName(const testing::TestParamInfo<AddressCase>& info) {
    return info.param.name;
}

class CanonicalWebURL : public testing::TestWithParam<AddressCase> {};

TEST_P(CanonicalWebURL, AcceptsOnlyPlausibleWebAddresses) {
    EXPECT_EQ(BrowserContextProvider::canonicalWebURL(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BrowserContextProvider, CanonicalWebURL,
    testing::Values(AddressCase{"SchemeKeptAsTrimmed", "  https://Example.com/a?b=1 \n",
                                "https://Example.com/a?b=1"},
                    AddressCase{"LocalhostGetsScheme", "localhost:3000/app",
                                "https://localhost:3000/app"},
                    AddressCase{"BareHostGetsScheme", "docs.example.org/guide",
                                "https://docs.example.org/guide"},
                    AddressCase{"AddressLiteral", "http://[::1]:8080/", "http://[::1]:8080/"},
                    AddressCase{"SingleLabelRefused", "intranet/page", std::nullopt},
                    AddressCase{"SpaceRefused", "https://example.com/a b", std::nullopt},
                    AddressCase{"NonWebSchemeRefused", "file:///Users/me/a.pdf", std::nullopt},
                    AddressCase{"Empty", "  ", std::nullopt}),
    rowName);

class MeaningfulPathPrefix : public testing::TestWithParam<AddressCase> {};

TEST_P(MeaningfulPathPrefix, StopsAtOpaqueSegments) {
    EXPECT_EQ(BrowserContextProvider::meaningfulPathPrefix(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BrowserContextProvider, MeaningfulPathPrefix,
    testing::Values(
        AddressCase{"OrdinaryWord", "https://www.example.com/docs/intro", "example.com/docs"},
        AddressCase{"DigitsFirst", "https://example.com/12345/x", std::nullopt},
        AddressCase{"TwoSegmentHost", "https://github.com/acme/tool/issues/3",
                    "github.com/acme/tool"},
        AddressCase{"TwoSegmentHostDigits", "https://github.com/acme/123", "github.com/acme"},
        AddressCase{"NoPath", "https://example.com", std::nullopt},
        AddressCase{"MixedSixteenIsOpaque", "https://example.com/abc123def456ghi7", std::nullopt},
        AddressCase{"TwentyFourLettersOpaque", "https://example.com/abcdefghijklmnopqrstuvwx",
                    std::nullopt},
        AddressCase{"HyphenatedWordStays", "https://example.com/release-notes",
                    "example.com/release-notes"},
        AddressCase{"NotAWebURL", "mailto:a@b.c", std::nullopt},
        AddressCase{"HostDecodingToSlash", "https://a.b%2F/docs", std::nullopt}),
    rowName);

}  // namespace
}  // namespace wayrune
