#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace wayrune {

// From the Accessibility key vocabulary the dialog logic posts in (the platform's ANSI
// virtual key codes and modifier flags) to X11 key symbols, for synthetic keys through
// XTest. Command becomes Control, which plays its part on this desktop; the platform's
// Control becomes Super, as the raw-input reader reads it back.
namespace XKeyMapping {

using KeySym = unsigned long;

// The key symbol of a virtual key code; nothing for a code without one here.
std::optional<KeySym> keySymOf(std::uint16_t keyCode);

// The modifier keys to hold for the flags, in the order they are pressed.
std::vector<KeySym> modifierKeySymsOf(std::uint64_t flags);

// The key symbol that types one Unicode scalar: Latin-1 symbols are the code points
// themselves, others the Unicode range X11 reserves (0x01000000 + code point). Line
// breaks type Return and tabs Tab; other control characters, surrogates and scalars
// beyond U+10FFFF have none.
std::optional<KeySym> keySymOfCharacter(char32_t scalar);

}  // namespace XKeyMapping

}  // namespace wayrune
