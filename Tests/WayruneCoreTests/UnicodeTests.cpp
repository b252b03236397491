#include "WayruneCore/Unicode.hpp"

#include <gtest/gtest.h>

namespace wayrune::unicode {
namespace {

using namespace std::string_literals;

const std::string kInvalid = "a\xC3\x28z";      // a lead byte without its continuation
const std::string kOverlongSlash = "\xC0\xAF";  // "/" in an overlong form
const std::string kSurrogate = "\xED\xA0\x80";  // U+D800 encoded directly

TEST(Unicode, IllFormedUTF8IsDetectedAndReplaced) {
    EXPECT_TRUE(isValidUTF8("plain ascii"));
    EXPECT_TRUE(isValidUTF8("nul\0inside"s));
    EXPECT_TRUE(isValidUTF8("桌面 🙂"));
    for (const std::string& bad :
         {kInvalid, kOverlongSlash, kSurrogate, "\xF4\x90\x80\x80"s, "tail\xE6\xA1"s}) {
        EXPECT_FALSE(isValidUTF8(bad)) << bad;
        EXPECT_TRUE(isValidUTF8(toValidUTF8(bad))) << bad;
        EXPECT_NE(toValidUTF8(bad).find("\xEF\xBF\xBD"), std::string::npos) << bad;
    }
    EXPECT_EQ(toValidUTF8(kInvalid), "a\xEF\xBF\xBD(z");
    // Every producer of new text gives well-formed output for ill-formed input.
    EXPECT_TRUE(isValidUTF8(nfkc(kInvalid)));
    EXPECT_TRUE(isValidUTF8(lowercased(kSurrogate)));
    EXPECT_TRUE(isValidUTF8(trimWhiteSpace(" " + kInvalid + " ")));
    EXPECT_TRUE(isValidUTF8(graphemePrefix(kInvalid, 2)));
    EXPECT_TRUE(isValidUTF8(collapseWhiteSpace(kOverlongSlash + " x")));
}

TEST(Unicode, ConvertsBetweenEncodings) {
    const std::string text = "A桌🙂";
    EXPECT_EQ(toUTF16(text), u"A桌🙂");
    EXPECT_EQ(utf16Length(text), 4u);  // the emoji is a surrogate pair
    EXPECT_EQ(toUTF8(u"A桌🙂"), text);
    EXPECT_EQ(toUTF32(text), U"A桌🙂");
    EXPECT_EQ(fromUTF32(U"A桌🙂"), text);
    EXPECT_EQ(toUTF8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(fromUTF32(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
    EXPECT_EQ(toUTF16("a\0b"s), u"a\0b"s);
}

TEST(Unicode, NormalisationForms) {
    EXPECT_EQ(nfkc("ＡＢＣ１２３"), "ABC123");
    EXPECT_EQ(nfkc("ﬁ"), "fi");
    EXPECT_EQ(nfc("e\xCC\x81"), "\xC3\xA9");
    EXPECT_EQ(nfd("\xC3\xA9"), "e\xCC\x81");
}

TEST(Unicode, CaseMappingIsLocaleIndependentAndFull) {
    EXPECT_EQ(lowercased("HeLLo ÄÖÜ"), "hello äöü");
    EXPECT_EQ(lowercased("I"), "i");  // no Turkish dotless i
    EXPECT_EQ(lowercased("İ"), "i\xCC\x87");
    EXPECT_EQ(caseFolded("Straße"), "strasse");
    EXPECT_TRUE(equalsIgnoringCase("STRASSE", "straße"));
    EXPECT_TRUE(equalsIgnoringCase("Schreibtisch", "SCHREIBTISCH"));
    EXPECT_FALSE(equalsIgnoringCase("Desktop", "Desktops"));
    EXPECT_LT(compareIgnoringCase("apple", "Banana"), 0);
    EXPECT_GT(compareIgnoringCase("b", "A"), 0);
    EXPECT_EQ(compareIgnoringCase("ÄBC", "äbc"), 0);
    EXPECT_TRUE(containsIgnoringCase("Open GitHub Issues", "github"));
    EXPECT_TRUE(containsIgnoringCase("anything", ""));
    EXPECT_FALSE(containsIgnoringCase("short", "shorter"));
}

TEST(Unicode, WhiteSpaceFollowsTheUnicodeProperty) {
    for (const char32_t space :
         {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
          U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(isWhiteSpace(space)) << static_cast<unsigned>(space);
    }
    for (const char32_t other :
         {U'a', U'\u200B', U'\uFEFF', U'\u180E', U'\0', char32_t{0x110000}}) {
        EXPECT_FALSE(isWhiteSpace(other)) << static_cast<unsigned>(other);
    }
    EXPECT_EQ(trimWhiteSpace("\u3000\t a b \u00A0\n"), "a b");
    EXPECT_EQ(trimWhiteSpace(" \u200Bx\u200B "), "\u200Bx\u200B");
    EXPECT_EQ(trimWhiteSpace(" \r\n "), "");
    EXPECT_EQ(splitWhiteSpace("  one\t\ttwo\u2028three  "),
              (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(splitWhiteSpace(" \n ").empty());
    EXPECT_EQ(collapseWhiteSpace("\n a \r\n b\u3000c "), "a b c");
}

TEST(Unicode, GraphemeClustersCountAsOneCharacter) {
    const std::string family = "👨‍👩‍👧";  // one cluster of five scalars
    const std::string accented = "e\xCC\x81";         // e + combining acute
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount(family + accented + "x"), 3u);
    EXPECT_EQ(graphemeCount("\r\n"), 1u);
    EXPECT_EQ(graphemePrefix(family + accented + "x", 2), family + accented);
    EXPECT_EQ(graphemePrefix("abc", 0), "");
    EXPECT_EQ(graphemePrefix("abc", 10), "abc");
}

}  // namespace
}  // namespace wayrune::unicode
