#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wayrune {

using FourCharCode = std::uint32_t;

// The four-character code of an Apple-event constant: its four bytes folded from the
// left, each step shifting by 8 bits, so "core" is 0x636F7265.
constexpr FourCharCode fourCharCode(std::string_view code) {
    FourCharCode value = 0;
    for (std::size_t i = 0; i < 4 && i < code.size(); ++i) {
        value = (value << 8) | static_cast<unsigned char>(code[i]);
    }
    return value;
}

// An Apple-event descriptor as this system builds and reads them: a type code with
// either plain data (a type or enumeration code, a 32-bit integer, UTF-8 text) or keyed
// fields (a record or an object specifier). Two descriptors with the same bytes compare
// equal.
struct AppleEventDescriptor {
    FourCharCode type = fourCharCode("null");
    std::vector<std::uint8_t> data;
    std::vector<std::pair<FourCharCode, AppleEventDescriptor>> fields;

    static AppleEventDescriptor null() { return {}; }
    static AppleEventDescriptor typeCode(FourCharCode code);
    static AppleEventDescriptor enumeration(FourCharCode code);
    static AppleEventDescriptor int32(std::int32_t value);
    static AppleEventDescriptor text(std::string_view utf8);
    // An object specifier ("obj ") of the desired class, key form, key data and container.
    static AppleEventDescriptor objectSpecifier(FourCharCode desiredClass,
                                                AppleEventDescriptor form,
                                                AppleEventDescriptor keyData,
                                                AppleEventDescriptor container);

    // The field under `keyword`, or null.
    const AppleEventDescriptor* field(FourCharCode keyword) const;
    // The text of a text descriptor; nothing for any other type.
    std::optional<std::string> stringValue() const;
    // The code of a type or enumeration descriptor.
    std::optional<FourCharCode> codeValue() const;

    bool operator==(const AppleEventDescriptor&) const = default;
};

}  // namespace wayrune
