#include "WayruneCore/JSONCoding.hpp"

#include "WayruneCore/ISO8601Date.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Longest quoted text in a message, in bytes, before it is cut with "…".
constexpr std::size_t messageExcerptBytes = 64;

std::string countOf(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string jsonForMessage(const nlohmann::json& value) {
    // Containers are named, never written out: writing recurses once per level, and a
    // file nesting arrays 100,000 deep would overflow the stack just to report itself.
    if (value.is_array())
        return "an array of " + countOf(value.size(), "item", "items");
    if (value.is_object())
        return "an object of " + countOf(value.size(), "member", "members");
    if (value.is_binary())
        return "binary data";
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > messageExcerptBytes) {
        std::size_t cut = messageExcerptBytes;
        // Cut before a UTF-8 continuation byte's lead, so the excerpt stays well-formed.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut) + "…";
    }
    return text;
}

JSONObjectReader::JSONObjectReader(const nlohmann::json& object, std::string_view record,
                                   JSONDateForm dates)
    : object_(object), record_(record), dates_(dates) {
    if (!object.is_object()) {
        throw WayruneError::invalidInput(record_ + " must be a JSON object");
    }
}

const nlohmann::json* JSONObjectReader::find(std::string_view key) const {
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

void JSONObjectReader::fail(std::string_view key, std::string_view problem,
                            std::string_view index) const {
    throw WayruneError::invalidInput(record_ + " \"" + std::string(key) + "\"" +
                                     std::string(index) + " " + std::string(problem));
}

double JSONObjectReader::date(std::string_view key) const {
    const auto* value = find(key);
    if (value == nullptr)
        fail(key, "is missing");
    if (dates_ == JSONDateForm::secondsSince1970) {
        if (!value->is_number())
            fail(key, "must be a number of seconds since 1970");
        return value->get<double>();
    }
    const auto parsed =
        value->is_string() ? parseISO8601Date(value->get_ref<const std::string&>()) : std::nullopt;
    if (!parsed) {
        fail(key, "must be an ISO-8601 date in whole seconds ending in Z, got " +
                      jsonForMessage(*value));
    }
    return *parsed;
}

JSONObjectWriter& JSONObjectWriter::setDate(std::string_view key, double secondsSince1970) {
    if (dates_ == JSONDateForm::secondsSince1970) {
        object_[std::string(key)] = secondsSince1970;
    } else {
        object_[std::string(key)] = formatISO8601Date(secondsSince1970);
    }
    return *this;
}

}  // namespace wayrune
