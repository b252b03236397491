#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "WayruneCore/ContextKey.hpp"

namespace wayrune {

// Where a rule's icon comes from: the application named by the key's scope, or the
// website named by its value.
struct RuleIconSource {
    struct Application {
        std::string bundleID;
        bool operator==(const Application&) const = default;
    };
    struct Site {
        std::string host;
        bool operator==(const Site&) const = default;
    };

    using Value = std::variant<Application, Site>;
    Value value;

    template <class Case>
    requires std::is_constructible_v<Value, Case&&> RuleIconSource(Case&& source)
        : value(std::forward<Case>(source)) {}

    static RuleIconSource application(std::string bundleID) {
        return Application{std::move(bundleID)};
    }
    static RuleIconSource site(std::string host) { return Site{std::move(host)}; }

    // The source of a key's icon: for a website key (domain or URL path prefix) the
    // normalised host of its value; for every other key the bundle identifier in its
    // scope, without the "#group" of a group chat. Nothing when that host or identifier
    // is empty.
    static std::optional<RuleIconSource> from(const ContextKey& key);

    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const RuleIconSource&) const = default;
};

}  // namespace wayrune
