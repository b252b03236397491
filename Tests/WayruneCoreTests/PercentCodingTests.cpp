#include "WayruneCore/PercentCoding.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

using namespace std::string_literals;

TEST(PercentCoding, DecodesLikeRemovingPercentEncoding) {
    EXPECT_EQ(percentDecode("a%20b%2Fc"), "a b/c");
    EXPECT_EQ(percentDecode("%e4%B8%ad"), "中");
    EXPECT_EQ(percentDecode("plain"), "plain");
    EXPECT_EQ(percentDecode(""), "");
    EXPECT_EQ(percentDecode("%2541"), "%41");  // decoded once only
    EXPECT_EQ(percentDecode("a%00b"), "a\0b"s);
}

TEST(PercentCoding, RefusesBrokenEscapesAndIllFormedUTF8) {
    for (const char* text : {"100%", "%4", "%G1", "%%", "a%2", "%FF", "%C3%28", "%ED%A0%80"}) {
        EXPECT_FALSE(percentDecode(text)) << text;
    }
    EXPECT_FALSE(percentDecode("raw\xC3"));
}

}  // namespace
}  // namespace wayrune
