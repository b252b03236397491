#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// Limits on a property list the bridge reads. Preference files come from other
// applications, and the property-list library recurses once per nesting level while it
// parses and frees, so these are checked on the bytes before the library builds a tree.
struct PropertyListLimits {
    // Preference files are small; anything larger is not one the bridge reads.
    std::size_t maxBytes = 8 * 1024 * 1024;
    // Arrays and dictionaries nested deeper than this are not read.
    int maxDepth = 64;
    // Most values the tree may hold once shared objects of a binary list are copied out
    // (a few objects referring to each other twice per level expand exponentially).
    std::size_t maxValues = 1'000'000;
};

// The bytes that stand for U+0000 in a text after `preflightPropertyList`. The library's
// text getters abort on a text holding U+0000, so each one is replaced before parsing:
// by U+FFFF in an XML list and in a binary UTF-16 text (a noncharacter, never allowed in
// XML), by the byte 0xFF in a binary ASCII text (never part of an ASCII text).
bool holdsReplacedNul(std::string_view text);

// Checks property-list bytes (XML or binary) against `limits` and returns them with every
// U+0000 inside a text replaced as `holdsReplacedNul` describes; nothing when they break a
// limit or a binary list's structure cannot be read.
std::optional<std::string> preflightPropertyList(std::string_view bytes,
                                                 const PropertyListLimits& limits = {});

}  // namespace wayrune
