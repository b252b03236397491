#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace wayrune {

// Every stored or exchanged enumeration carries its case names as text. An enumeration
// opts in by specialising EnumCases with its cases in declaration order; the text
// conversions and the strict JSON form below then come for free.
template <class E>
struct EnumCases;  // static constexpr std::array<std::pair<E, std::string_view>, N> cases

template <class E>
concept TextEnum = requires {
    EnumCases<E>::cases;
};

template <TextEnum E>
constexpr std::string_view toText(E value) {
    for (const auto& [item, text] : EnumCases<E>::cases) {
        if (item == value)
            return text;
    }
    return {};
}

// The case whose text form is exactly `text` (case-sensitive), or nothing.
template <TextEnum E>
constexpr std::optional<E> enumFromText(std::string_view text) {
    for (const auto& [item, name] : EnumCases<E>::cases) {
        if (name == text)
            return item;
    }
    return std::nullopt;
}

template <TextEnum E>
constexpr auto allCases() {
    std::array<E, EnumCases<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = EnumCases<E>::cases[i].first;
    return result;
}

}  // namespace wayrune

// JSON form of a text enumeration: its text; decoding any other value fails.
namespace nlohmann {
template <wayrune::TextEnum E>
struct adl_serializer<E> {
    static void to_json(json& j, E value) { j = std::string(wayrune::toText(value)); }
    static void from_json(const json& j, E& value) {
        if (!j.is_string()) {
            throw json::type_error::create(302, "expected a text enumeration value", &j);
        }
        const auto parsed = wayrune::enumFromText<E>(j.get_ref<const std::string&>());
        if (!parsed) {
            throw json::other_error::create(
                501, "unknown enumeration text \"" + j.get<std::string>() + "\"", &j);
        }
        value = *parsed;
    }
};
}  // namespace nlohmann
