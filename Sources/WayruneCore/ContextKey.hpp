#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// The category of an application, for storage and for choosing how to capture context.
enum class AppCategory { browser, instantMessaging, creative, office, finder, other };

template <>
struct EnumCases<AppCategory> {
    static constexpr std::array cases{
        std::pair{AppCategory::browser, std::string_view{"browser"}},
        std::pair{AppCategory::instantMessaging, std::string_view{"instantMessaging"}},
        std::pair{AppCategory::creative, std::string_view{"creative"}},
        std::pair{AppCategory::office, std::string_view{"office"}},
        std::pair{AppCategory::finder, std::string_view{"finder"}},
        std::pair{AppCategory::other, std::string_view{"other"}},
    };
};

// The kind of a context key.
//   urlPathPrefix  scope empty            value host/segment/...
//   domain         scope empty            value normalised host
//   contact        scope bundle ID, with "#group" appended for a group
//                                         value normalised chat name
//   windowTitle    scope bundle ID        value normalised window title
//   appOnly        scope bundle ID        value empty
enum class ContextSourceType { urlPathPrefix, domain, contact, windowTitle, appOnly };

template <>
struct EnumCases<ContextSourceType> {
    static constexpr std::array cases{
        std::pair{ContextSourceType::urlPathPrefix, std::string_view{"urlPathPrefix"}},
        std::pair{ContextSourceType::domain, std::string_view{"domain"}},
        std::pair{ContextSourceType::contact, std::string_view{"contact"}},
        std::pair{ContextSourceType::windowTitle, std::string_view{"windowTitle"}},
        std::pair{ContextSourceType::appOnly, std::string_view{"appOnly"}},
    };
};

// Higher is more specific: 50, 40, 40, 20, 10 in case order (domain and contact tie).
constexpr int specificity(ContextSourceType type) {
    switch (type) {
        case ContextSourceType::urlPathPrefix:
            return 50;
        case ContextSourceType::domain:
            return 40;
        case ContextSourceType::contact:
            return 40;
        case ContextSourceType::windowTitle:
            return 20;
        case ContextSourceType::appOnly:
            return 10;
    }
    return 0;
}

// The key under which a folder is remembered. Constructing one directly stores the four
// values as given; the factories normalise their input first.
struct ContextKey {
    // Appended to a chat key's scope to tell a group chat from a person.
    static constexpr std::string_view groupSuffix = "#group";

    AppCategory category = AppCategory::other;
    ContextSourceType sourceType = ContextSourceType::appOnly;
    std::string scope;
    std::string value;

    // Factories. Each normalises its input with PathUtilities; browser keys are always of
    // category `browser`, chat keys of `instantMessaging`.

    // browser, domain, scope empty, value the normalised host (empty input, empty value).
    static ContextKey domain(std::string_view host);
    // As `domain` for the host of a web URL; nothing when the text is no web URL or its
    // host normalises to empty.
    static std::optional<ContextKey> domainFromURL(std::string_view url);
    // browser, urlPathPrefix, scope empty, value the normalised path prefix.
    static ContextKey urlPathPrefix(std::string_view prefix);
    // instantMessaging, contact, scope the bundle identifier, value the normalised name.
    static ContextKey contact(std::string_view name, std::string_view bundleID);
    // As `contact`, with "#group" appended to the scope.
    static ContextKey group(std::string_view name, std::string_view bundleID);
    // `category`, windowTitle, scope the bundle identifier, value the normalised title.
    static ContextKey windowTitle(std::string_view title, std::string_view bundleID,
                                  AppCategory category);
    // `category`, appOnly, scope the bundle identifier, value empty.
    static ContextKey app(std::string_view bundleID, AppCategory category);

    // Equality covers all four fields, the category included; identity (filing,
    // de-duplication) goes by `storageKey()`, which leaves the category out.
    bool operator==(const ContextKey&) const = default;

    // "<sourceType>|<scope>|<value>", joined without escaping: a "|" inside the scope or
    // the value can make two different keys share a storage key.
    std::string storageKey() const;
    // The key's textual form: its storage key.
    std::string description() const { return storageKey(); }

    // A contact key whose scope ends with "#group".
    bool isGroup() const;

    // The label shown to the user: "Group · <value>" / "群聊 · <value>" for a group, the
    // scope (bundle identifier) for an application key, the value for every other key.
    std::string displayLabel() const;

    // JSON keys "category", "sourceType", "scope", "value", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static ContextKey fromJSON(const nlohmann::json& j,
                               JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ContextKey> {
    std::size_t operator()(const wayrune::ContextKey& key) const noexcept;
};
