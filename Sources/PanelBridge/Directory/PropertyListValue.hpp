#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace wayrune {

// One value of a property list (a preference value or a whole preference file), reduced
// to the kinds the bridge reads. Numbers, dates and booleans are kept as `other` since no
// reader needs them.
struct PropertyListValue {
    struct Other {
        bool operator==(const Other&) const = default;
    };
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PropertyListValue>;
    using Dictionary = std::vector<std::pair<std::string, PropertyListValue>>;

    std::variant<Other, std::string, Data, Array, Dictionary> value;

    const std::string* text() const { return std::get_if<std::string>(&value); }
    const Data* data() const { return std::get_if<Data>(&value); }
    const Array* array() const { return std::get_if<Array>(&value); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value); }
    // The value under `key` of a dictionary; nothing for another kind or a missing key.
    const PropertyListValue* find(std::string_view key) const;

    bool operator==(const PropertyListValue&) const = default;
};

// Reads a property-list file (XML or binary) whole. Nothing when the file is missing,
// unreadable or not a property list.
std::optional<PropertyListValue> readPropertyListFile(const std::string& path);

// Parses property-list bytes (XML or binary); nothing when they are not a property list.
std::optional<PropertyListValue> parsePropertyList(std::string_view bytes);

// Writes a value as an XML property list; false when the file cannot be written. Used to
// build fixtures and by nothing that reads other applications' files.
bool writePropertyListFile(const std::string& path, const PropertyListValue& value);

}  // namespace wayrune
