#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/Uuid.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

// The keyed JSON form of the records.
//
// Decoding is strict: every key of a non-optional field must be present with a value of
// the right kind (no defaults); an optional field is absent when its key is missing or
// null; unknown keys are ignored; nothing is validated beyond its kind. Integers must be
// JSON integers within the field's range (1.5 is no count), enumerations the exact text of
// a case, identifiers UUID texts of either case.
//
// Every decoding failure throws WayruneError::invalidInput, whose message names the record
// and the key, outer records first, for example
//     RuleExportBundle "rules"[2]: MemoryRule "hitCount" is missing
// so that a document that fails to decode fails as a whole with one error type, the one
// that crosses module borders.

// How a document writes points in time: seconds since 1970 as a JSON number (the default,
// which keeps full precision) or ISO-8601 texts in whole seconds (the rule backup).
enum class JSONDateForm { secondsSince1970, iso8601 };

// A record with a keyed JSON form. nlohmann's `json(value)` and `j.get<T>()` use it with
// dates as seconds since 1970.
template <class T>
concept JSONRecord = requires(const T& value, const nlohmann::json& j, JSONDateForm form) {
    { value.toJSON(form) } -> std::same_as<nlohmann::json>;
    { T::fromJSON(j, form) } -> std::same_as<T>;
};

// `value` for an error message: a number, boolean or null as JSON text, a text quoted and
// cut to a short excerpt, an array or object by its kind and size only (never written
// out, so that a deeply nested value cannot exhaust the stack). Ill-formed UTF-8 inside
// a text is shown as U+FFFD: a plain dump would throw nlohmann's own error in place of
// the decoding error.
std::string jsonForMessage(const nlohmann::json& value);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

// Reads the fields of one JSON object as the fields of the record named `record`.
class JSONObjectReader {
public:
    // Throws WayruneError::invalidInput when `object` is not a JSON object.
    JSONObjectReader(const nlohmann::json& object, std::string_view record, JSONDateForm dates);

    template <class T>
    T required(std::string_view key) const {
        const auto* value = find(key);
        if (value == nullptr)
            fail(key, "is missing");
        if (value->is_null())
            fail(key, "is null");
        return decode<T>(*value, key, "");
    }

    template <class T>
    std::optional<T> optional(std::string_view key) const {
        const auto* value = find(key);
        if (value == nullptr || value->is_null())
            return std::nullopt;
        return decode<T>(*value, key, "");
    }

    // A point in time in the document's date form.
    double date(std::string_view key) const;

private:
    const nlohmann::json* find(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, std::string_view problem,
                           std::string_view index = "") const;

    template <class T>
    T decode(const nlohmann::json& value, std::string_view key, std::string_view index) const {
        if constexpr (std::same_as<T, std::string>) {
            if (!value.is_string())
                fail(key, "must be a string", index);
            return value.get<std::string>();
        } else if constexpr (std::same_as<T, bool>) {
            if (!value.is_boolean())
                fail(key, "must be a boolean", index);
            return value.get<bool>();
        } else if constexpr (std::same_as<T, double>) {
            if (!value.is_number())
                fail(key, "must be a number", index);
            return value.get<double>();
        } else if constexpr (std::same_as<T, std::int64_t> || std::same_as<T, std::int32_t>) {
            if (!value.is_number_integer())
                fail(key, "must be an integer", index);
            if (value.is_number_unsigned()) {
                if (value.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    fail(key, "is out of range", index);
                }
            } else {
                const auto number = value.get<std::int64_t>();
                if (number < std::numeric_limits<T>::min() ||
                    number > std::numeric_limits<T>::max()) {
                    fail(key, "is out of range", index);
                }
            }
            return static_cast<T>(value.get<std::int64_t>());
        } else if constexpr (std::same_as<T, Uuid>) {
            const auto uuid = value.is_string()
                                  ? Uuid::fromText(value.get_ref<const std::string&>())
                                  : std::nullopt;
            if (!uuid)
                fail(key, "must be a UUID text", index);
            return *uuid;
        } else if constexpr (TextEnum<T>) {
            if (!value.is_string())
                fail(key, "must be a string", index);
            const auto& text = value.get_ref<const std::string&>();
            const auto parsed = enumFromText<T>(text);
            if (!parsed)
                fail(key, "names no case: " + jsonForMessage(text), index);
            return *parsed;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!value.is_array())
                fail(key, "must be an array", index);
            T items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                items.push_back(
                    decode<typename T::value_type>(value[i], key, "[" + std::to_string(i) + "]"));
            }
            return items;
        } else {
            static_assert(JSONRecord<T>, "no JSON form for this field type");
            return decodeRecord<T>(value, key, index);
        }
    }

    template <class T>
    T decodeRecord(const nlohmann::json& value, std::string_view key, std::string_view index) const;

    const nlohmann::json& object_;
    std::string record_;
    JSONDateForm dates_;
};

// Builds the JSON object of one record. Absent optional fields are left out.
class JSONObjectWriter {
public:
    explicit JSONObjectWriter(JSONDateForm dates) : dates_(dates) {}

    template <class T>
    JSONObjectWriter& set(std::string_view key, const T& value) {
        object_[std::string(key)] = encode(value);
        return *this;
    }

    template <class T>
    JSONObjectWriter& set(std::string_view key, const std::optional<T>& value) {
        if (value)
            object_[std::string(key)] = encode(*value);
        return *this;
    }

    // A point in time in the document's date form; throws WayruneError::invalidInput when
    // the ISO form cannot write it (see formatISO8601Date).
    JSONObjectWriter& setDate(std::string_view key, double secondsSince1970);

    nlohmann::json take() { return std::move(object_); }

private:
    template <class T>
    nlohmann::json encode(const T& value) const {
        if constexpr (std::same_as<T, Uuid>) {
            return value.text();
        } else if constexpr (TextEnum<T>) {
            return std::string(toText(value));
        } else if constexpr (detail::IsVector<T>::value) {
            auto array = nlohmann::json::array();
            for (const auto& item : value)
                array.push_back(encode(item));
            return array;
        } else if constexpr (JSONRecord<T>) {
            return value.toJSON(dates_);
        } else {
            return nlohmann::json(value);
        }
    }

    nlohmann::json object_ = nlohmann::json::object();
    JSONDateForm dates_;
};

}  // namespace wayrune

// JSON form of every record, with dates as seconds since 1970.
namespace nlohmann {
template <wayrune::JSONRecord T>
struct adl_serializer<T> {
    static void to_json(json& j, const T& value) {
        j = value.toJSON(wayrune::JSONDateForm::secondsSince1970);
    }
    static T from_json(const json& j) {
        return T::fromJSON(j, wayrune::JSONDateForm::secondsSince1970);
    }
};
}  // namespace nlohmann

namespace wayrune {

template <class T>
T JSONObjectReader::decodeRecord(const nlohmann::json& value, std::string_view key,
                                 std::string_view index) const {
    try {
        return T::fromJSON(value, dates_);
    } catch (const WayruneError& error) {
        throw WayruneError::invalidInput(record_ + " \"" + std::string(key) + "\"" +
                                         std::string(index) + ": " + error.message());
    }
}

}  // namespace wayrune
