#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContextProviders/Support/AXPlatform.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"

namespace wayrune {

class WeChatOCRProvider;

// The one context provider the rest of the system sees. It hands a capture to the first
// specialised provider that can handle the application, falls through to the next capable
// one when a provider captures nothing, and finally answers with the application alone,
// so every bundle identifier that is not blank yields a snapshot. Immutable after
// construction; captures may overlap on several threads.
class CompositeContextProvider final : public ContextProviderProtocol {
public:
    using Providers = std::vector<std::shared_ptr<const ContextProviderProtocol>>;

    // The system's providers, in this order: browser (the script tool "/usr/bin/osascript"
    // with a 0.2-second kill grace, a 1.8-second script budget and the system Apple
    // events), messenger (with a title-recognition provider on the system's screen capture
    // and a 4.5-second time-out) and window title, each with its own system Accessibility
    // reader (0.25 seconds per request). Here the readers see no windows, and Apple
    // events, screen capture and the script tool are unavailable, so every identifier
    // that is not blank is captured as the application alone.
    CompositeContextProvider();
    // The same list with `ocrProvider` handed to the messenger provider; the composite
    // keeps no reference of its own to it.
    explicit CompositeContextProvider(std::shared_ptr<const WeChatOCRProvider> ocrProvider);
    // The same list, its Accessibility readers over `accessibility` (the unavailable
    // platform when null): on Linux the accessibility bus (`AtspiAXPlatform`).
    CompositeContextProvider(std::shared_ptr<const WeChatOCRProvider> ocrProvider,
                             std::shared_ptr<const AXPlatform> accessibility);
    // A composite over any list, in order of precedence. `clock` stamps the composite's
    // own application-only snapshot (the system clock when null).
    explicit CompositeContextProvider(Providers providers,
                                      std::shared_ptr<const WallClock> clock = nullptr);

    std::string identifier() const override { return "composite"; }
    // True when the identifier, without surrounding spaces and tabs, is not empty.
    bool canHandle(std::string_view bundleID) const override;
    // Asks the capable providers one after another with the host exactly as received;
    // nothing only for a blank bundle identifier. Adds no time-out or cancellation test of
    // its own: each provider bounds its own work.
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& host,
                                                  const AppSettings& settings,
                                                  const CancelToken& token) const override;

    // The identifier of the first provider that can handle `bundleID` (passed as it is),
    // or nothing.
    std::optional<std::string> providerIdentifier(std::string_view bundleID) const;
    // The catalogue's category of `bundleID`.
    static AppCategory category(std::string_view bundleID);

    const Providers& providers() const { return providers_; }

private:
    Providers providers_;
    std::shared_ptr<const WallClock> clock_;
};

}  // namespace wayrune
