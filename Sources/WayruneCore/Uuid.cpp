#include "WayruneCore/Uuid.hpp"

#include "WayruneCore/PercentCoding.hpp"

#include <openssl/rand.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr bool isHyphenPosition(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

}  // namespace

std::optional<Uuid> Uuid::fromText(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexDigitValue(text[i]);
        if (value < 0)
            return std::nullopt;
        auto& byte = bytes[nibble / 2];
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return Uuid(bytes);
}

Uuid Uuid::version4(Bytes random) {
    random[6] = static_cast<std::uint8_t>((random[6] & 0x0F) | 0x40);
    random[8] = static_cast<std::uint8_t>((random[8] & 0x3F) | 0x80);
    return Uuid(random);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Uuid& uuid) {
    return out << uuid.text();
}

Uuid SystemUuidGenerator::next() {
    Uuid::Bytes random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw WayruneError::unsupported("the system random source produced no bytes");
    }
    return Uuid::version4(random);
}

void to_json(nlohmann::json& j, const Uuid& uuid) {
    j = uuid.text();
}

void from_json(const nlohmann::json& j, Uuid& uuid) {
    const auto parsed =
        j.is_string() ? Uuid::fromText(j.get_ref<const std::string&>()) : std::nullopt;
    if (!parsed)
        throw WayruneError::invalidInput("expected a UUID text, got " + jsonForMessage(j));
    uuid = *parsed;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::Uuid>::operator()(const wayrune::Uuid& uuid) const noexcept {
    const auto& b = uuid.bytes();
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}
