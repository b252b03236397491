#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace wayrune {

// A 128-bit identifier (rules, favourites, blacklist entries, dialogs). Written as 36
// upper-case characters in the 8-4-4-4-12 hyphenated form, read in either case. The
// default value is the nil identifier (all zero).
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // The identifier written in `text` (hex digits of either case, hyphens after the
    // 8th, 12th, 16th and 20th digit, nothing else), or nothing.
    static std::optional<Uuid> fromText(std::string_view text);

    // A version 4 (random) identifier from 16 random bytes: the version and variant bits
    // are set, the other 122 bits are taken from `random`.
    static Uuid version4(Bytes random);

    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string text() const;
    const Bytes& bytes() const noexcept { return bytes_; }

    friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

// Writes the text form (so that test failures and logs show identifiers readably).
std::ostream& operator<<(std::ostream& out, const Uuid& uuid);

// Where new identifiers come from, so that tests can fix them.
class UuidGenerator {
public:
    virtual ~UuidGenerator() = default;
    // A new identifier; throws WayruneError::unsupported when no randomness is available.
    virtual Uuid next() = 0;
};

// Version 4 identifiers from the operating system's cryptographic random source.
class SystemUuidGenerator final : public UuidGenerator {
public:
    Uuid next() override;
};

// JSON form: the text form; decoding anything but such a string throws
// WayruneError::invalidInput.
void to_json(nlohmann::json& j, const Uuid& uuid);
void from_json(const nlohmann::json& j, Uuid& uuid);

}  // namespace wayrune

template <>
struct std::hash<wayrune::Uuid> {
    std::size_t operator()(const wayrune::Uuid& uuid) const noexcept;
};
