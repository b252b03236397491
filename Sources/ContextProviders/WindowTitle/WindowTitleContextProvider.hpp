#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ContextProviders/Support/AccessibilityReading.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/HostAppInfo.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"

namespace wayrune {

// Derives a context from the title of the host application's window: a `windowTitle` key
// for the document or project it names, always with the application key as fallback.
// Accepts every application that has a bundle identifier, so it also answers for browsers
// and messengers whose own providers captured nothing. Windows that identify themselves
// as private are reported as private, with no keys at all. Holds no mutable state.
class WindowTitleContextProvider final : public ContextProviderProtocol {
public:
    // Uses the system Accessibility reader (0.25-second messaging time-out; on Linux it
    // reports no trust and no windows) and the system clock.
    WindowTitleContextProvider();
    explicit WindowTitleContextProvider(std::shared_ptr<const AccessibilityReading> accessibility,
                                        std::shared_ptr<const WallClock> clock = nullptr);

    std::string identifier() const override { return "windowTitle"; }
    // True when the identifier without surrounding spaces and tabs is not empty.
    bool canHandle(std::string_view bundleID) const override;
    // Blocking; nothing only for a blank bundle identifier. The settings are not read and
    // the capture is short enough not to need the token.
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& host,
                                                  const AppSettings& settings,
                                                  const CancelToken& token) const override;

    // The snapshot for a window with this raw title.
    static ContextSnapshot snapshot(const HostAppInfo& host,
                                    const std::optional<std::string>& rawTitle,
                                    AppCategory category, double capturedAt);
    // The document title by the title profile of `bundleID`, or nothing.
    static std::optional<std::string> normalizedTitle(const std::optional<std::string>& title,
                                                      std::string_view bundleID,
                                                      std::string_view appName);

private:
    std::shared_ptr<const AccessibilityReading> accessibility_;
    std::shared_ptr<const WallClock> clock_;
};

}  // namespace wayrune
