#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wayrune {

// Reading the JSON documents of the update service, which come from outside.
struct ServiceJSONCodec {
    // Documents nested deeper than this are refused: the answer is a flat record, and
    // deeper values would only cost recursion when copied or printed.
    static constexpr std::size_t maximumDepth = 32;

    // The JSON value of `bytes`. Throws WayruneError::invalidInput, saying what is wrong,
    // for an empty body, text that is not JSON (ill-formed UTF-8 included), numbers out
    // of range and nesting deeper than `maximumDepth`.
    static nlohmann::json parse(std::string_view bytes);

    // A point in time, in seconds since 1970: a text in the internet date-time form
    // ("2024-05-01T12:30:45Z", "2024-05-01T14:30:45.123+02:00"), with or without
    // fractional seconds, or a number of seconds since 1970 (fractions count). Throws
    // WayruneError::invalidInput: "Invalid ISO-8601 date string: <text>" for a text in
    // neither form, "Expected ISO-8601 date string or Unix timestamp" for any other value.
    static double date(const nlohmann::json& value);
};

}  // namespace wayrune
