#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ContextProviders/Browser/BrowserScripts.hpp"
#include "ContextProviders/Browser/ChromiumEvents.hpp"
#include "ContextProviders/Support/AccessibilityReading.hpp"
#include "ContextProviders/Support/AppCatalog.hpp"
#include "ContextProviders/Support/ScriptRunning.hpp"
#include "ContextProviders/Support/WithTimeout.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"

namespace wayrune {

// The context provider for web browsers: the front tab's site, keyed by its domain, and
// whether the window is private. Chromium-family browsers are asked with Apple events
// and then a script, Arc and Dia with a script, Safari with a script once its window
// passed an Accessibility plausibility check, Gecko-family browsers through Accessibility
// alone. A window that looks private, or whose privacy cannot be told, gives a snapshot
// marked private, which is never learned; when no site can be read the snapshot names
// the application. Holds no state between captures.
class BrowserContextProvider final : public ContextProviderProtocol {
public:
    // "/usr/bin/osascript" with a kill grace of 0.2 seconds, the system reader (0.25
    // seconds per request), 1.8 seconds per scripted read, and the system Apple events.
    BrowserContextProvider();
    BrowserContextProvider(std::shared_ptr<const ScriptRunning> scriptRunner,
                           std::shared_ptr<const AccessibilityReading> accessibility,
                           double scriptTimeout, std::optional<ChromiumEvents> chromium,
                           std::shared_ptr<const MonotonicClock> uptime = nullptr,
                           std::shared_ptr<const WallClock> clock = nullptr,
                           std::shared_ptr<const DeadlineWaiter> pause = nullptr);

    std::string identifier() const override { return "browser"; }
    bool canHandle(std::string_view bundleID) const override;
    // Nothing only for an application outside the browser table; every other outcome is
    // a site, a private, an addressless or an application-only snapshot.
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& app,
                                                  const AppSettings& settings,
                                                  const CancelToken& token) const override;

    // True for the families read with a script (Chromium, Arc, Dia, Safari).
    static bool usesAppleScript(std::string_view bundleID);

    // ---- Web-address helpers (defined in BrowserWebAddress.cpp) ----

    // Hosts on which a project is named by two path segments (account and project).
    static const std::set<std::string, std::less<>> twoSegmentHosts;

    // The address as a web URL when it is a plausible one: trimmed, without spaces, an
    // http(s) URL (a missing scheme becomes "https://") whose host has a dot, is
    // "localhost" or is an address literal. Text with "://" comes back as trimmed.
    static std::optional<std::string> canonicalWebURL(std::string_view address);

    // The URL path prefix that names a site's section or project ("host/segment"), or
    // nothing when the path begins with an opaque identifier or is empty.
    static std::optional<std::string> meaningfulPathPrefix(std::string_view url);

private:
    struct Capture;

    std::optional<ContextSnapshot> scriptedSnapshot(const Capture& capture) const;
    ContextSnapshot replySnapshot(const Capture& capture, const BrowserScripts::Ok& reply,
                                  const std::string& method) const;
    ContextSnapshot geckoRead(const Capture& capture, const AXNodePtr& window) const;
    std::optional<ContextSnapshot> geckoSnapshot(const Capture& capture, const AXNodePtr& primary,
                                                 const std::optional<std::string>& axTitle) const;
    static bool hasVerifiableSafariWindowMetadata(const AXNodePtr& window,
                                                  const CancelToken& token);

    std::shared_ptr<const ScriptRunning> scriptRunner_;
    std::shared_ptr<const AccessibilityReading> accessibility_;
    double scriptTimeout_;
    std::optional<ChromiumEvents> chromium_;
    std::shared_ptr<const MonotonicClock> uptime_;
    std::shared_ptr<const WallClock> clock_;
    std::shared_ptr<const DeadlineWaiter> pause_;
};

}  // namespace wayrune
