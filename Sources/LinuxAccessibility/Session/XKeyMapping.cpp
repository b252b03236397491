#include "LinuxAccessibility/Session/XKeyMapping.hpp"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace wayrune::XKeyMapping {

namespace {

// The modifier flags of the Accessibility key events.
constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t commandFlag = 0x100000;

// ANSI virtual key codes of the letters a to z.
constexpr std::array<std::uint16_t, 26> letterCodes{
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};

// The other keys the dialog logic posts or might: confirmation, cancellation, editing.
constexpr std::array<std::pair<std::uint16_t, KeySym>, 12> otherKeys{{
    {36, XK_Return},
    {48, XK_Tab},
    {49, XK_space},
    {51, XK_BackSpace},  // the platform's "Delete" erases backwards
    {53, XK_Escape},
    {47, XK_period},
    {76, XK_KP_Enter},
    {117, XK_Delete},  // forward delete
    {123, XK_Left},
    {124, XK_Right},
    {125, XK_Down},
    {126, XK_Up},
}};

}  // namespace

std::optional<KeySym> keySymOf(std::uint16_t keyCode) {
    for (std::size_t letter = 0; letter < letterCodes.size(); ++letter) {
        if (letterCodes[letter] == keyCode)
            return XK_a + letter;
    }
    for (const auto& [code, symbol] : otherKeys) {
        if (code == keyCode)
            return symbol;
    }
    return std::nullopt;
}

std::vector<KeySym> modifierKeySymsOf(std::uint64_t flags) {
    std::vector<KeySym> keys;
    if (flags & commandFlag)
        keys.push_back(XK_Control_L);
    if (flags & controlFlag)
        keys.push_back(XK_Super_L);
    if (flags & optionFlag)
        keys.push_back(XK_Alt_L);
    if (flags & shiftFlag)
        keys.push_back(XK_Shift_L);
    return keys;
}

std::optional<KeySym> keySymOfCharacter(char32_t scalar) {
    if (scalar == U'\n' || scalar == U'\r')
        return XK_Return;
    if (scalar == U'\t')
        return XK_Tab;
    if (scalar < 0x20 || (scalar >= 0x7F && scalar < 0xA0))
        return std::nullopt;
    if ((scalar >= 0xD800 && scalar <= 0xDFFF) || scalar > 0x10FFFF)
        return std::nullopt;
    if (scalar <= 0xFF)
        return static_cast<KeySym>(scalar);
    return 0x01000000UL + scalar;
}

}  // namespace wayrune::XKeyMapping
