#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace wayrune {

// One parameter binding or one column value of the memory database. The cases follow
// SQLite's storage classes; BLOB columns are read as text.
struct SQLiteInteger {
    std::int64_t value = 0;
    bool operator==(const SQLiteInteger&) const = default;
};

struct SQLiteDouble {
    double value = 0;
    bool operator==(const SQLiteDouble&) const = default;
};

struct SQLiteText {
    std::string value;
    bool operator==(const SQLiteText&) const = default;
};

struct SQLiteNull {
    bool operator==(const SQLiteNull&) const = default;
};

using SQLiteValue = std::variant<SQLiteInteger, SQLiteDouble, SQLiteText, SQLiteNull>;

}  // namespace wayrune
