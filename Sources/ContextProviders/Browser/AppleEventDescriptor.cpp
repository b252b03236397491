#include "ContextProviders/Browser/AppleEventDescriptor.hpp"

namespace wayrune {

namespace {

std::vector<std::uint8_t> codeBytes(FourCharCode code) {
    return {static_cast<std::uint8_t>(code >> 24), static_cast<std::uint8_t>(code >> 16),
            static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
}

}  // namespace

AppleEventDescriptor AppleEventDescriptor::typeCode(FourCharCode code) {
    return {fourCharCode("type"), codeBytes(code), {}};
}

AppleEventDescriptor AppleEventDescriptor::enumeration(FourCharCode code) {
    return {fourCharCode("enum"), codeBytes(code), {}};
}

AppleEventDescriptor AppleEventDescriptor::int32(std::int32_t value) {
    return {fourCharCode("long"), codeBytes(static_cast<std::uint32_t>(value)), {}};
}

AppleEventDescriptor AppleEventDescriptor::text(std::string_view utf8) {
    return {fourCharCode("utf8"), std::vector<std::uint8_t>(utf8.begin(), utf8.end()), {}};
}

AppleEventDescriptor AppleEventDescriptor::objectSpecifier(FourCharCode desiredClass,
                                                           AppleEventDescriptor form,
                                                           AppleEventDescriptor keyData,
                                                           AppleEventDescriptor container) {
    AppleEventDescriptor specifier{fourCharCode("obj "), {}, {}};
    specifier.fields.emplace_back(fourCharCode("want"), typeCode(desiredClass));
    specifier.fields.emplace_back(fourCharCode("form"), std::move(form));
    specifier.fields.emplace_back(fourCharCode("seld"), std::move(keyData));
    specifier.fields.emplace_back(fourCharCode("from"), std::move(container));
    return specifier;
}

const AppleEventDescriptor* AppleEventDescriptor::field(FourCharCode keyword) const {
    for (const auto& [key, value] : fields) {
        if (key == keyword)
            return &value;
    }
    return nullptr;
}

std::optional<std::string> AppleEventDescriptor::stringValue() const {
    if (type != fourCharCode("utf8") && type != fourCharCode("TEXT"))
        return std::nullopt;
    return std::string(data.begin(), data.end());
}

std::optional<FourCharCode> AppleEventDescriptor::codeValue() const {
    if ((type != fourCharCode("type") && type != fourCharCode("enum")) || data.size() != 4) {
        return std::nullopt;
    }
    return (FourCharCode{data[0]} << 24) | (FourCharCode{data[1]} << 16) |
           (FourCharCode{data[2]} << 8) | FourCharCode{data[3]};
}

}  // namespace wayrune
