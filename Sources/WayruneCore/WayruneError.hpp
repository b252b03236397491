#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "WayruneCore/Permissions.hpp"

namespace wayrune {

// The one error that crosses module borders. Its kind says what went wrong; the message,
// written by the raiser, says what exactly. Thrown as an exception.
class WayruneError : public std::exception {
public:
    enum class Kind {
        storage,
        invalidInput,
        permissionDenied,
        notFound,
        network,
        unsupported,
        timeout
    };

    static WayruneError storage(std::string message) { return {Kind::storage, std::move(message)}; }
    static WayruneError invalidInput(std::string message) {
        return {Kind::invalidInput, std::move(message)};
    }
    static WayruneError permissionDenied(PermissionKind permission) {
        return WayruneError(permission);
    }
    static WayruneError notFound(std::string message) {
        return {Kind::notFound, std::move(message)};
    }
    static WayruneError network(std::string message) { return {Kind::network, std::move(message)}; }
    static WayruneError unsupported(std::string message) {
        return {Kind::unsupported, std::move(message)};
    }
    static WayruneError timeout(std::string message) { return {Kind::timeout, std::move(message)}; }

    Kind kind() const noexcept { return kind_; }
    // The raiser's message; empty for `permissionDenied`.
    const std::string& message() const noexcept { return message_; }
    // The missing permission; meaningful only for `permissionDenied`.
    PermissionKind permission() const noexcept { return permission_; }

    // "storage: <message>", "permission denied: accessibility", ...: the error's text
    // form wherever it is logged or shown.
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const WayruneError& other) const noexcept {
        return kind_ == other.kind_ && message_ == other.message_ &&
               (kind_ != Kind::permissionDenied || permission_ == other.permission_);
    }

private:
    WayruneError(Kind kind, std::string message);
    explicit WayruneError(PermissionKind permission);

    Kind kind_;
    std::string message_;
    PermissionKind permission_ = PermissionKind::accessibility;
    std::string description_;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::WayruneError> {
    std::size_t operator()(const wayrune::WayruneError& error) const noexcept {
        const auto kind = static_cast<std::size_t>(error.kind());
        const auto payload = error.kind() == wayrune::WayruneError::Kind::permissionDenied
                                 ? static_cast<std::size_t>(error.permission())
                                 : std::hash<std::string>{}(error.message());
        return kind * 31 + payload;
    }
};
