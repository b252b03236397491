#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "ContextProviders/Browser/AppleEventDescriptor.hpp"
#include "ContextProviders/Browser/BrowserScripts.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"

namespace wayrune {

// Reads the front window's mode and the active tab's address and title from a
// Chromium-family browser with hand-built "get data" Apple events, without a script
// interpreter. The window and the tab are addressed by their unique identifiers once
// found, and at the end the front window and its active tab must still be the same.
class ChromiumEvents {
public:
    // Why a read could not go on.
    enum class Failure { unsupported, expired };
    struct FailureError : std::exception {
        explicit FailureError(Failure failure) : failure(failure) {}
        const char* what() const noexcept override {
            return failure == Failure::unsupported ? "unsupported" : "expired";
        }
        Failure failure;
    };

    // Sends one "get data" event with `directObject` to the process and returns the
    // reply's direct object; throws on failure (`FailureError{unsupported}` for a reply
    // without a direct object, anything else for a send error). Must be safe from any
    // thread.
    using Send = std::function<AppleEventDescriptor(
        std::int32_t pid, const AppleEventDescriptor& directObject, double timeout)>;

    // The platform's sender. Linux has no Apple events: every send fails with
    // `WayruneError::unsupported`, so the read reports the channel as unusable.
    static Send defaultSender();

    explicit ChromiumEvents(Send send = defaultSender(),
                            std::shared_ptr<const MonotonicClock> clock = nullptr);

    // `ok`, `privateWindow` (any mode other than exactly "normal") or `unrecognized`; or
    // nothing when the channel cannot be used for this window, so the caller may try a
    // script. All sends (at most seven) share one deadline of `timeout` seconds; a
    // cancelled `token` before a send ends the read as `unrecognized`. Never throws.
    std::optional<BrowserScripts::Output> read(std::int32_t pid, double timeout,
                                               const CancelToken& token = {}) const;

    // True for an object specifier by unique identifier.
    static bool hasStableID(const AppleEventDescriptor& descriptor);

    static AppleEventDescriptor frontWindowSpecifier();
    static AppleEventDescriptor propertySpecifier(FourCharCode property,
                                                  const AppleEventDescriptor& container);

private:
    Send send_;
    std::shared_ptr<const MonotonicClock> clock_;
};

}  // namespace wayrune
