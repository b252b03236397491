#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/HostAppInfo.hpp"

namespace wayrune {

// A capturer of context for some applications: one per kind of application, and one
// composite that asks them in turn. Not bound to a thread: the coordinator runs a capture
// on the worker executor (`co_await worker.run(loop, ...)`), since it blocks on
// Accessibility reads, scripts and processes. Implementations guard their own state.
class ContextProviderProtocol {
public:
    virtual ~ContextProviderProtocol() = default;

    // Names the provider in logs and diagnostics.
    virtual std::string identifier() const = 0;

    // Whether this provider captures for the application with `bundleID`.
    virtual bool canHandle(std::string_view bundleID) const = 0;

    // Blocking. The context of `app` now, or nothing when nothing could be captured (also
    // when `token` is cancelled: the capture gives up early where it can). Never throws:
    // trouble shows as an absent snapshot.
    virtual std::optional<ContextSnapshot> captureContext(const HostAppInfo& app,
                                                          const AppSettings& settings,
                                                          const CancelToken& token) const = 0;
};

}  // namespace wayrune
