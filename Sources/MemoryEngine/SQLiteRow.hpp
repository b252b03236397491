#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MemoryEngine/SQLiteValue.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One result row, one value per column in the statement's column order. Every accessor
// takes a 0-based column index and throws `WayruneError::storage` when the column does not
// hold what the caller expects ("Expected INTEGER at column 3", "Column index 12 out of
// range", ...), so a damaged row becomes an error, never undefined behaviour.
struct SQLiteRow {
    std::vector<SQLiteValue> values;

    // INTEGER as is; REAL truncated toward zero. A REAL that is not finite or lies outside
    // the signed 64-bit range has no integer value and fails.
    std::int64_t int64(std::size_t index) const;
    // REAL as is; INTEGER converted.
    double real(std::size_t index) const;
    // TEXT only.
    const std::string& string(std::size_t index) const;
    // TEXT, or nothing for NULL.
    std::optional<std::string> optionalString(std::size_t index) const;
    // TEXT holding a UUID in its 36-character form, either case.
    Uuid uuid(std::size_t index) const;

    bool operator==(const SQLiteRow&) const = default;

private:
    const SQLiteValue& at(std::size_t index) const;
};

}  // namespace wayrune
