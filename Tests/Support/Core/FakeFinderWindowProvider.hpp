#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "Support/Core/BlockingScript.hpp"
#include "WayruneCore/Protocols/FinderWindowProviderProtocol.hpp"

namespace wayrune {

// Finder windows a test sets through `windows` (none by default; holding makes a listing
// block its worker thread until released or cancelled). Counts the listings. Safe from any
// thread.
class FakeFinderWindowProvider final : public FinderWindowProviderProtocol {
public:
    std::vector<FinderWindowInfo> openFinderWindows(const CancelToken& token) const override {
        ++calls_;
        return windows.answer(token);
    }

    std::size_t callCount() const { return calls_.load(); }

    mutable BlockingScript<std::vector<FinderWindowInfo>> windows;

private:
    mutable std::atomic<std::size_t> calls_ = 0;
};

}  // namespace wayrune
