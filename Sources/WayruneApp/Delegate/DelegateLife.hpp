#pragma once

#include <memory>

namespace wayrune {

class WayruneAppDelegate;

// The delegate behind a weak life token, or null once it is gone.
inline WayruneAppDelegate* aliveDelegate(const std::weak_ptr<WayruneAppDelegate*>& life) {
    const auto strong = life.lock();
    return strong ? *strong : nullptr;
}

}  // namespace wayrune
