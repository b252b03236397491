#pragma once

#include <functional>
#include <string>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// One recognised messenger chat: its cleaned name, and whether it is a group chat.
struct Conversation {
    std::string name;
    bool isGroup = false;

    bool operator==(const Conversation&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::Conversation> {
    std::size_t operator()(const wayrune::Conversation& chat) const noexcept {
        return wayrune::hashFields(chat.name, chat.isGroup);
    }
};
