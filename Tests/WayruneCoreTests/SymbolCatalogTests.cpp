#include "WayruneCore/SymbolCatalog.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

TEST(SymbolCatalog, IsSortedWithoutDuplicatesAndCompleteInEveryEntry) {
    const auto entries = SymbolCatalog::entries();
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(entries[i].themeIconName.empty()) << entries[i].symbolName;
        EXPECT_FALSE(entries[i].fallbackGlyph.empty()) << entries[i].symbolName;
        if (i > 0) {
            EXPECT_LT(entries[i - 1].symbolName, entries[i].symbolName);
        }
        const auto* found = SymbolCatalog::find(entries[i].symbolName);
        ASSERT_NE(found, nullptr) << entries[i].symbolName;
        EXPECT_EQ(found->themeIconName, entries[i].themeIconName);
    }
}

TEST(SymbolCatalog, UnknownNamesAreNotFound) {
    EXPECT_EQ(SymbolCatalog::find(""), nullptr);
    EXPECT_EQ(SymbolCatalog::find("folder.fill.extra"), nullptr);
    EXPECT_EQ(SymbolCatalog::find("zzz"), nullptr);
    EXPECT_NE(SymbolCatalog::find("folder.fill"), nullptr);
}

}  // namespace
}  // namespace wayrune
