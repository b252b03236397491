#include "Updates/ServiceJSONCodec.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

struct TooDeep {};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads the fixed-width, digits-only fields of an internet date-time one by one.
class DateTimeReader {
public:
    explicit DateTimeReader(std::string_view text) : text_(text) {}

    std::optional<unsigned> digits(std::size_t count) {
        if (text_.size() < count)
            return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (text_[i] < '0' || text_[i] > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text_[i] - '0');
        }
        text_.remove_prefix(count);
        return value;
    }
    bool literal(char c) {
        if (!text_.starts_with(c))
            return false;
        text_.remove_prefix(1);
        return true;
    }
    // The fraction of ".123": the digits as a value below one; nothing without digits.
    std::optional<double> fraction() {
        std::size_t count = 0;
        while (count < text_.size() && text_[count] >= '0' && text_[count] <= '9')
            ++count;
        if (count == 0)
            return std::nullopt;
        double value = 0;
        double scale = 0.1;
        for (std::size_t i = 0; i < count; ++i, scale /= 10)
            value += (text_[i] - '0') * scale;
        text_.remove_prefix(count);
        return value;
    }
    bool atEnd() const { return text_.empty(); }
    char peek() const { return text_.empty() ? '\0' : text_.front(); }

private:
    std::string_view text_;
};

// Seconds since 1970 of "YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM)".
std::optional<double> parseInternetDateTime(std::string_view text, bool withFraction) {
    DateTimeReader r(text);
    const auto year = r.digits(4);
    if (!year || !r.literal('-'))
        return std::nullopt;
    const auto month = r.digits(2);
    if (!month || *month < 1 || *month > 12 || !r.literal('-'))
        return std::nullopt;
    const auto day = r.digits(2);
    if (!day || *day < 1 || *day > daysInMonth(*year, *month) || !r.literal('T'))
        return std::nullopt;
    const auto hour = r.digits(2);
    if (!hour || *hour > 23 || !r.literal(':'))
        return std::nullopt;
    const auto minute = r.digits(2);
    if (!minute || *minute > 59 || !r.literal(':'))
        return std::nullopt;
    const auto second = r.digits(2);
    if (!second || *second > 59)
        return std::nullopt;
    double fraction = 0;
    if (withFraction) {
        if (!r.literal('.'))
            return std::nullopt;
        const auto digits = r.fraction();
        if (!digits)
            return std::nullopt;
        fraction = *digits;
    }
    std::int64_t offset = 0;
    if (!r.literal('Z')) {
        const char sign = r.peek();
        if (sign != '+' && sign != '-')
            return std::nullopt;
        r.literal(sign);
        const auto offsetHours = r.digits(2);
        if (!offsetHours || *offsetHours > 23 || !r.literal(':'))
            return std::nullopt;
        const auto offsetMinutes = r.digits(2);
        if (!offsetMinutes || *offsetMinutes > 59)
            return std::nullopt;
        offset = (sign == '+' ? 1 : -1) *
                 static_cast<std::int64_t>(*offsetHours * 3600 + *offsetMinutes * 60);
    }
    if (!r.atEnd())
        return std::nullopt;
    const std::int64_t seconds =
        daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
    return static_cast<double>(seconds) + fraction;
}

}  // namespace

nlohmann::json ServiceJSONCodec::parse(std::string_view bytes) {
    if (bytes.empty())
        throw WayruneError::invalidInput("The document is empty.");
    const nlohmann::json::parser_callback_t limitDepth =
        [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                               event == nlohmann::json::parse_event_t::array_start;
            if (opens && depth >= static_cast<int>(maximumDepth))
                throw TooDeep{};
            return true;
        };
    try {
        return nlohmann::json::parse(bytes, limitDepth);
    } catch (const TooDeep&) {
        throw WayruneError::invalidInput("The document nests deeper than " +
                                         std::to_string(maximumDepth) + " levels.");
    } catch (const nlohmann::json::exception& error) {
        // The parser quotes the bytes it stopped at, which need not be valid UTF-8.
        throw WayruneError::invalidInput("The document is not valid JSON (" +
                                         unicode::toValidUTF8(error.what()) + ").");
    }
}

double ServiceJSONCodec::date(const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto seconds = parseInternetDateTime(text, true))
            return *seconds;
        if (auto seconds = parseInternetDateTime(text, false))
            return *seconds;
        throw WayruneError::invalidInput("Invalid ISO-8601 date string: " + text);
    }
    if (value.is_number())
        return value.get<double>();
    throw WayruneError::invalidInput("Expected ISO-8601 date string or Unix timestamp");
}

}  // namespace wayrune
