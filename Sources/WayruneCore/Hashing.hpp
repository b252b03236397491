#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// Records hash over all their fields in field order. Text enumerations feed their text
// form, so a hash does not depend on the order of the cases in the code.
inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t hashOf(const T& value) {
    if constexpr (TextEnum<T>) {
        return std::hash<std::string_view>{}(toText(value));
    } else {
        return std::hash<T>{}(value);
    }
}

// Lists hash element by element, after their length.
template <class T>
std::size_t hashOf(const std::vector<T>& values);

template <class T>
std::size_t hashOf(const std::optional<T>& value) {
    return value ? hashOf(*value) * 31 + 1 : 0;
}

template <class T>
std::size_t hashOf(const std::vector<T>& values) {
    std::size_t seed = values.size();
    for (const auto& value : values)
        hashCombine(seed, hashOf(value));
    return seed;
}

// hashFields(a, b, c): the combined hash of the fields, in order.
template <class... Fields>
std::size_t hashFields(const Fields&... fields) {
    std::size_t seed = 0;
    (hashCombine(seed, hashOf(fields)), ...);
    return seed;
}

}  // namespace wayrune
