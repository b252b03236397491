#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

std::string prefix(WayruneError::Kind kind) {
    switch (kind) {
        case WayruneError::Kind::storage:
            return "storage: ";
        case WayruneError::Kind::invalidInput:
            return "invalid input: ";
        case WayruneError::Kind::permissionDenied:
            return "permission denied: ";
        case WayruneError::Kind::notFound:
            return "not found: ";
        case WayruneError::Kind::network:
            return "network: ";
        case WayruneError::Kind::unsupported:
            return "unsupported: ";
        case WayruneError::Kind::timeout:
            return "timeout: ";
    }
    return {};
}

}  // namespace

WayruneError::WayruneError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(prefix(kind) + message_) {}

WayruneError::WayruneError(PermissionKind permission)
    : kind_(Kind::permissionDenied),
      permission_(permission),
      description_(prefix(Kind::permissionDenied) + std::string(toText(permission))) {}

}  // namespace wayrune
