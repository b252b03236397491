#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wayrune {

class AXPlatformElement;
using AXPlatformElementPtr = std::shared_ptr<AXPlatformElement>;

// What the platform's Accessibility interface hands back for one attribute.
struct AXPlatformNull {
    bool operator==(const AXPlatformNull&) const = default;
};
struct AXPlatformError {  // an accessibility value of the error kind
    bool operator==(const AXPlatformError&) const = default;
};
struct AXPlatformURL {
    std::string absoluteString;
    bool operator==(const AXPlatformURL&) const = default;
};
struct AXPlatformPoint {
    double x = 0;
    double y = 0;
    bool operator==(const AXPlatformPoint&) const = default;
};
struct AXPlatformSize {
    double width = 0;
    double height = 0;
    bool operator==(const AXPlatformSize&) const = default;
};
// A list whose members are all accessibility elements. A list holding anything else is
// reported as `AXPlatformOther`.
struct AXPlatformElementList {
    std::vector<AXPlatformElementPtr> elements;
};
struct AXPlatformOther {  // a number, a Boolean, a range, ...: nothing the readers use
    bool operator==(const AXPlatformOther&) const = default;
};
using AXPlatformValue =
    std::variant<AXPlatformNull, AXPlatformError, std::string, AXPlatformURL, AXPlatformPoint,
                 AXPlatformSize, AXPlatformElementPtr, AXPlatformElementList, AXPlatformOther>;

// One platform accessibility element of another process.
class AXPlatformElement {
public:
    virtual ~AXPlatformElement() = default;
    // Bounds every later request to this element.
    virtual void setMessagingTimeout(float seconds) = 0;
    // One request for several attributes: the values in the order of `names`, or nothing
    // when the request fails or its reply is not a list.
    virtual std::optional<std::vector<AXPlatformValue>> copyMultipleAttributeValues(
        const std::vector<std::string>& names) = 0;
    // One attribute; nothing when the request fails (missing, unsupported, timed out).
    virtual std::optional<AXPlatformValue> copyAttributeValue(std::string_view name) = 0;
    // The platform's element equality (two handles may name one element).
    virtual bool isSameElement(const AXPlatformElement& other) const = 0;
};

// The entry to the platform's Accessibility interface.
class AXPlatform {
public:
    virtual ~AXPlatform() = default;
    // Whether this process is trusted for Accessibility; never prompts.
    virtual bool isProcessTrusted() const = 0;
    // The application element of a process, or nothing when it cannot be made.
    virtual AXPlatformElementPtr applicationElement(std::int32_t pid) const = 0;
};

// The platform without a way into other applications' windows (no accessibility bus):
// it reports the process as not trusted and makes no elements, so every reader built on
// it sees no windows. With a bus the application hands the providers `AtspiAXPlatform`.
class SystemAXPlatform final : public AXPlatform {
public:
    bool isProcessTrusted() const override { return false; }
    AXPlatformElementPtr applicationElement(std::int32_t) const override { return nullptr; }
};

}  // namespace wayrune
