#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// The date-time text of the rule backup: UTC, whole seconds, zone designator Z, as in
// "2025-03-01T08:30:00Z". Dates are seconds since 1970 in memory.

// The text of `secondsSince1970`; a fraction of a second is dropped (rounded down, so
// -0.5 is 23:59:59 of the day before 1970). Throws WayruneError::invalidInput for a date
// that is not finite or lies outside the years 0000 to 9999.
std::string formatISO8601Date(double secondsSince1970);

// The seconds since 1970 of a text in exactly the form above (four-digit year, each field
// in its range, "T" and "Z" in upper case), or nothing. Fractional seconds, time-zone
// offsets and any other form give nothing.
std::optional<double> parseISO8601Date(std::string_view text);

}  // namespace wayrune
