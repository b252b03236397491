#pragma once

#include <ostream>

#include "ContextProviders/IM/Conversation.hpp"

namespace wayrune {

// Readable failure messages for the capture records.
inline void PrintTo(const Conversation& chat, std::ostream* out) {
    *out << (chat.isGroup ? "group \"" : "chat \"") << chat.name << '"';
}

}  // namespace wayrune
