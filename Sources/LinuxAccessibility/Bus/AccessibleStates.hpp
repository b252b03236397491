#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// The states of an accessible object that the desktop layer reads. The numbers are the
// bus's own state numbers, so a state set read from the bus converts bit for bit.
enum class AccessibleState : std::uint8_t {
    active = 1,
    checked = 4,
    defunct = 6,
    editable = 7,
    enabled = 8,
    expanded = 10,
    focusable = 11,
    focused = 12,
    modal = 16,
    multiLine = 17,
    pressed = 20,
    selected = 23,
    sensitive = 24,
    showing = 25,
    singleLine = 26,
    transient = 28,  // made up for the moment it is asked about (a table's cells)
    visible = 30,
    managesDescendants = 31,  // makes its children up on demand
    isDefault = 39,
};

// A set of states as a bit mask over the state numbers.
class AccessibleStates {
public:
    constexpr AccessibleStates() = default;
    constexpr explicit AccessibleStates(std::uint64_t bits) : bits_(bits) {}
    constexpr AccessibleStates(std::initializer_list<AccessibleState> states) {
        for (const auto state : states)
            bits_ |= bit(state);
    }

    constexpr bool has(AccessibleState state) const { return (bits_ & bit(state)) != 0; }
    constexpr bool hasAll(AccessibleStates other) const {
        return (bits_ & other.bits_) == other.bits_;
    }
    constexpr void add(AccessibleState state) { bits_ |= bit(state); }
    constexpr std::uint64_t bits() const { return bits_; }
    constexpr bool operator==(const AccessibleStates&) const = default;

    // The names the bus uses ("showing", "is-default"), for recorded trees and dumps.
    std::vector<std::string> names() const;
    static std::optional<AccessibleState> fromName(std::string_view name);

private:
    static constexpr std::uint64_t bit(AccessibleState state) {
        return std::uint64_t{1} << static_cast<unsigned>(state);
    }
    std::uint64_t bits_ = 0;
};

}  // namespace wayrune
