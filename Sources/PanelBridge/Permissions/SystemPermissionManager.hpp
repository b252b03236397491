#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/Permissions.hpp"
#include "WayruneCore/Protocols/PermissionManagerProtocol.hpp"

namespace wayrune {

class PanelAXDriver;

// How far the privacy permissions are granted, asking the user for them, and what the
// session still lacks. Every platform question goes through `Probes`, so the
// decisions can be exercised without the platform. Nothing fails outward: what cannot be
// told is `unknown`. Main-loop object; the operations are tasks on that loop.
class SystemPermissionManager final : public PermissionManagerProtocol {
public:
    static constexpr double defaultAutomationCheckTimeout = 1.0;

    struct Probes {
        std::function<bool()> accessibilityTrusted;
        // The check that also shows the platform's prompt when untrusted.
        std::function<bool()> promptAccessibility;
        std::function<bool()> screenCapturePreflight;
        std::function<bool()> screenCaptureRequest;
        // Bundle identifiers of the running regular applications.
        std::function<Task<std::set<std::string>>()> runningBundleIDs;
        // The Apple-event permission for one target; may show the system's prompt when
        // `askUser`.
        std::function<Task<PermissionGrantState>(std::string bundleID, bool askUser)>
            automationStatus;
        std::function<Task<void>(std::string url)> openURL;
        std::function<bool(PermissionKind)> hasRequested;
        std::function<void(PermissionKind)> markRequested;
        // What the session lacks for other applications' dialogs to be read, one sentence
        // a line in the language of the moment; empty when nothing is (or no probe).
        std::function<std::string()> sessionRequirements;

        // "permission.requested.<kind>".
        static std::string requestedKey(PermissionKind kind);

        // This platform's probes. Accessibility trust is the driver's (an X11 session
        // with XTest, the accessibility bus and its IsEnabled switch; false without a
        // driver) and its prompt sets IsEnabled; screen capture needs no grant in an X11
        // session (granted there, refused elsewhere); there are no Apple events, so no
        // running automation targets and `unknown` for any target; a settings URL would go
        // to the desktop's opener (`xdg-open`, run without a shell), but there is none.
        // The session's requirements are read from its environment and bus. The request flags live
        // in `defaults` (nothing is remembered without it).
        // `driver` and `defaults` may be null and must outlive the probes.
        static Probes system(PanelAXDriver* driver, std::shared_ptr<KeyValueStore> defaults);
        // Request flags in a user-defaults store; a null store reads false, writes nothing.
        static void useDefaults(Probes& probes, std::shared_ptr<KeyValueStore> defaults);
    };

    // `loop` and `clock` must outlive the manager. `automationCheckTimeout` is the
    // deadline the platform's own Apple-event probe keeps; a silent report probe is cut
    // off after `defaultAutomationCheckTimeout` whatever it is.
    SystemPermissionManager(Probes probes, MainLoop& loop, const WallClock& clock,
                            double automationCheckTimeout = defaultAutomationCheckTimeout);

    // Never asks the user.
    Task<PermissionGrantState> state(PermissionKind kind) override;
    // All three kinds, the per-target Automation states and the time; never asks the user.
    // Screen Recording is `notRequired` while recognition of messenger titles is off,
    // unless it is granted.
    Task<PermissionReport> report(AppSettings settings) override;
    // Marks the kind as requested, then asks the user; the state afterwards.
    Task<PermissionGrantState> request(PermissionKind kind) override;
    Task<void> openSystemSettings(PermissionKind kind) override;

    // Whether an application may receive the system's Apple events: Finder and the known
    // browsers, with the Chromium-family channels canary, beta, dev, nightly, snapshot.
    static bool isAutomationTarget(std::string_view bundleID);
    // The desktop's settings pane for `kind`: none here. Accessibility is the session's
    // switch (which `request` sets) and environment, an X11 session needs no grant to
    // capture the screen, and nothing grants Automation; so no button opens a browser on
    // an address it cannot show.
    static std::optional<std::string> settingsURL(PermissionKind kind);
    // What this session lacks for other applications' dialogs to be read (no X11
    // session, the accessibility bus, NO_AT_BRIDGE, the Qt, Firefox and Chromium
    // switches), one sentence each; empty when nothing is missing.
    static std::string accessibilityRequirements();
    // The Automation state of a set of targets: any denied, else any not determined, else
    // any granted, else unknown (also for none).
    static PermissionGrantState aggregate(
        const std::map<std::string, PermissionGrantState>& targets);

    const Probes& probes() const { return probes_; }
    double automationCheckTimeout() const { return automationCheckTimeout_; }

private:
    Task<std::map<std::string, PermissionGrantState>> automationTargets(bool askUserIfNeeded);
    PermissionGrantState localState(PermissionKind kind, bool granted) const;

    Probes probes_;
    MainLoop& loop_;
    const WallClock& clock_;
    double automationCheckTimeout_;
};

// Races `operation` against `seconds` of loop time: its state when it answers first,
// `unknown` when the time runs out first or it fails.
Task<PermissionGrantState> probeWithTimeout(MainLoop& loop, double seconds,
                                            Task<PermissionGrantState> operation);

}  // namespace wayrune
