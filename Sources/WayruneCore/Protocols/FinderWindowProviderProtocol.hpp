#pragma once

#include <vector>

#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/FinderWindowInfo.hpp"

namespace wayrune {

// Lists the open Finder windows, for the floating bar's "open windows" row. Not bound to
// a thread: the caller runs it on the worker executor, since it blocks on a script.
class FinderWindowProviderProtocol {
public:
    virtual ~FinderWindowProviderProtocol() = default;

    // Blocking. The open Finder windows, front to back; empty when there are none, when
    // they cannot be read, or when `token` is cancelled. Never throws.
    virtual std::vector<FinderWindowInfo> openFinderWindows(const CancelToken& token) const = 0;
};

}  // namespace wayrune
