#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "LinuxAccessibility/Session/XKeyMapping.hpp"

namespace wayrune {
namespace {

using XKeyMapping::KeySym;

TEST(XKeyMapping, MapsTheKeysTheDialogLogicPosts) {
    const std::vector<std::pair<std::uint16_t, KeySym>> cases{
        {0, XK_a},         {5, XK_g},        {11, XK_b},         {6, XK_z},
        {36, XK_Return},   {53, XK_Escape},  {51, XK_BackSpace}, {47, XK_period},
        {76, XK_KP_Enter}, {117, XK_Delete}, {48, XK_Tab},       {126, XK_Up},
    };
    for (const auto& [code, symbol] : cases)
        EXPECT_EQ(XKeyMapping::keySymOf(code), symbol) << code;
    // Codes without a symbol here are refused rather than guessed.
    EXPECT_EQ(XKeyMapping::keySymOf(10), std::nullopt);
    EXPECT_EQ(XKeyMapping::keySymOf(0xFFFF), std::nullopt);
}

TEST(XKeyMapping, CommandBecomesControlAndShiftIsPressedLast) {
    constexpr std::uint64_t shift = 0x20000;
    constexpr std::uint64_t control = 0x40000;
    constexpr std::uint64_t option = 0x80000;
    constexpr std::uint64_t command = 0x100000;
    EXPECT_EQ(XKeyMapping::modifierKeySymsOf(command | shift),
              (std::vector<KeySym>{XK_Control_L, XK_Shift_L}));
    EXPECT_EQ(XKeyMapping::modifierKeySymsOf(control | option),
              (std::vector<KeySym>{XK_Super_L, XK_Alt_L}));
    // Caps lock and device bits hold nothing.
    EXPECT_TRUE(XKeyMapping::modifierKeySymsOf(0x10000 | 0x800000).empty());
}

TEST(XKeyMapping, TypesCharactersInsideAndOutsideLatin1) {
    const std::vector<std::pair<char32_t, KeySym>> cases{
        {U'/', XK_slash},
        {U'R', XK_R},
        {U' ', XK_space},
        {U'é', XK_eacute},
        {U'\u00A0', XK_nobreakspace},
        {U'文', 0x01006587},
        {U'\U0001F600', 0x0101F600},
        {U'\n', XK_Return},
        {U'\t', XK_Tab},
    };
    for (const auto& [scalar, symbol] : cases)
        EXPECT_EQ(XKeyMapping::keySymOfCharacter(scalar), symbol) << std::uint32_t(scalar);
    for (const char32_t refused :
         {U'\0', U'\x1B', U'\x7F', U'\x85', char32_t{0xD800}, char32_t{0x110000}})
        EXPECT_EQ(XKeyMapping::keySymOfCharacter(refused), std::nullopt) << std::uint32_t(refused);
}

}  // namespace
}  // namespace wayrune
