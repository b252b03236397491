#include "MemoryEngine/SQLiteRow.hpp"

#include <cmath>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

const SQLiteValue& SQLiteRow::at(std::size_t index) const {
    if (index >= values.size()) {
        throw WayruneError::storage("Column index " + std::to_string(index) + " out of range");
    }
    return values[index];
}

std::int64_t SQLiteRow::int64(std::size_t index) const {
    const auto& value = at(index);
    if (const auto* integer = std::get_if<SQLiteInteger>(&value))
        return integer->value;
    if (const auto* real = std::get_if<SQLiteDouble>(&value)) {
        // Converting a REAL outside [-2^63, 2^63) to an integer is undefined behaviour, and
        // an imported or damaged row can hold one: refuse it instead.
        const double truncated = std::trunc(real->value);
        constexpr double limit = 9223372036854775808.0;  // 2^63
        if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit) {
            throw WayruneError::storage("REAL value at column " + std::to_string(index) +
                                        " does not fit a 64-bit integer");
        }
        return static_cast<std::int64_t>(truncated);
    }
    throw WayruneError::storage("Expected INTEGER at column " + std::to_string(index));
}

double SQLiteRow::real(std::size_t index) const {
    const auto& value = at(index);
    if (const auto* real = std::get_if<SQLiteDouble>(&value))
        return real->value;
    if (const auto* integer = std::get_if<SQLiteInteger>(&value)) {
        return static_cast<double>(integer->value);
    }
    throw WayruneError::storage("Expected REAL at column " + std::to_string(index));
}

const std::string& SQLiteRow::string(std::size_t index) const {
    const auto& value = at(index);
    if (const auto* text = std::get_if<SQLiteText>(&value))
        return text->value;
    throw WayruneError::storage("Expected TEXT at column " + std::to_string(index));
}

std::optional<std::string> SQLiteRow::optionalString(std::size_t index) const {
    const auto& value = at(index);
    if (const auto* text = std::get_if<SQLiteText>(&value))
        return text->value;
    if (std::holds_alternative<SQLiteNull>(value))
        return std::nullopt;
    throw WayruneError::storage("Expected TEXT or NULL at column " + std::to_string(index));
}

Uuid SQLiteRow::uuid(std::size_t index) const {
    const auto& text = string(index);
    if (const auto parsed = Uuid::fromText(text))
        return *parsed;
    throw WayruneError::storage("Invalid UUID string at column " + std::to_string(index) + ": " +
                                text);
}

}  // namespace wayrune
