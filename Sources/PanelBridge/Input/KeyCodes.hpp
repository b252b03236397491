#pragma once

#include <cstdint>

namespace wayrune {

// Virtual key codes of the keyboard events the bridge posts and watches (the platform's
// ANSI layout codes; the same numbers on every keyboard layout).
namespace KeyCode {
inline constexpr std::uint16_t a = 0;
inline constexpr std::uint16_t g = 5;
inline constexpr std::uint16_t l = 37;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t period = 47;
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t keypadEnter = 76;
}  // namespace KeyCode

// Modifier bits of a keyboard event's flags.
namespace KeyFlag {
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
// The four bits a user's key is judged by; other bits (caps lock, fn, device bits) are
// ignored.
inline constexpr std::uint64_t modifiers = shift | control | option | command;
}  // namespace KeyFlag

// Flags of a posted key event: Command and Shift as asked, 0 without either.
constexpr std::uint64_t postedKeyFlags(bool command, bool shift) {
    return (command ? KeyFlag::command : 0) | (shift ? KeyFlag::shift : 0);
}

}  // namespace wayrune
