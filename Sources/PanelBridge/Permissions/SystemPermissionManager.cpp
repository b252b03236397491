#include "PanelBridge/Permissions/SystemPermissionManager.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "LinuxAccessibility/Session/SessionRequirements.hpp"
#include "LinuxAccessibility/Session/X11Session.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "WayruneCore/Concurrency/Deferred.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Unicode.hpp"

extern char** environ;

namespace wayrune {

namespace {

constexpr std::array<std::string_view, 5> exactAutomationTargets{
    "com.apple.finder", "com.apple.safari", "com.apple.safaritechnologypreview",
    "company.thebrowser.browser", "company.thebrowser.dia"};
constexpr std::array<std::string_view, 5> channelBases{"com.google.chrome", "org.chromium.chromium",
                                                       "com.microsoft.edgemac", "com.brave.browser",
                                                       "com.vivaldi.vivaldi"};
constexpr std::array<std::string_view, 5> allowedBrowserChannels{"canary", "beta", "dev", "nightly",
                                                                 "snapshot"};

Task<void> settleWith(Task<PermissionGrantState> operation, Deferred<PermissionGrantState> first) {
    PermissionGrantState state = PermissionGrantState::unknown;
    try {
        state = co_await std::move(operation);
    } catch (...) {
        // A probe that throws has told us nothing.
    }
    first.resolve(state);
}

// Starts the desktop's opener on `url` with a fixed argument vector and no shell, and
// reaps it on a thread of its own so it never lingers as a zombie.
void openWithDesktopOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0)
        return;
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool hasX11Session() {
    const char* display = std::getenv("DISPLAY");
    return display && *display && !X11Session::isWaylandSession();
}

Task<std::set<std::string>> noRunningTargets() {
    co_return std::set<std::string>{};
}

Task<PermissionGrantState> noAppleEvents(std::string, bool) {
    co_return PermissionGrantState::unknown;
}

Task<void> openOnDesktop(std::string url) {
    openWithDesktopOpener(url);
    co_return;
}

}  // namespace

std::string SystemPermissionManager::Probes::requestedKey(PermissionKind kind) {
    return "permission.requested." + std::string(toText(kind));
}

void SystemPermissionManager::Probes::useDefaults(Probes& probes,
                                                  std::shared_ptr<KeyValueStore> defaults) {
    probes.hasRequested = [defaults](PermissionKind kind) {
        return defaults && defaults->boolean(requestedKey(kind));
    };
    probes.markRequested = [defaults](PermissionKind kind) {
        if (!defaults)
            return;
        try {
            defaults->setValue(requestedKey(kind), true);
        } catch (const std::exception&) {
            // The store keeps the flag in memory even when its file cannot be written.
        }
    };
}

SystemPermissionManager::Probes SystemPermissionManager::Probes::system(
    PanelAXDriver* driver, std::shared_ptr<KeyValueStore> defaults) {
    Probes probes;
    probes.accessibilityTrusted = [driver] { return driver && driver->isProcessTrusted(); };
    probes.promptAccessibility = [driver] { return driver && driver->promptForTrust(); };
    // An X11 session lets any client read other windows' pixels: there is nothing to grant.
    probes.screenCapturePreflight = [] { return hasX11Session(); };
    probes.screenCaptureRequest = [] { return hasX11Session(); };
    probes.runningBundleIDs = noRunningTargets;
    probes.automationStatus = noAppleEvents;
    probes.openURL = openOnDesktop;
    probes.sessionRequirements = [] { return accessibilityRequirements(); };
    useDefaults(probes, std::move(defaults));
    return probes;
}

SystemPermissionManager::SystemPermissionManager(Probes probes, MainLoop& loop,
                                                 const WallClock& clock,
                                                 double automationCheckTimeout)
    : probes_(std::move(probes)),
      loop_(loop),
      clock_(clock),
      automationCheckTimeout_(automationCheckTimeout) {}

bool SystemPermissionManager::isAutomationTarget(std::string_view bundleID) {
    // Bundle identifiers are ASCII; lower-casing through ICU keeps odd input well-formed.
    const std::string id = unicode::lowercased(bundleID);
    if (id.empty())
        return false;
    if (std::find(exactAutomationTargets.begin(), exactAutomationTargets.end(), id) !=
        exactAutomationTargets.end()) {
        return true;
    }
    for (const auto base : channelBases) {
        if (id == base)
            return true;
        if (id.size() > base.size() + 1 && id.starts_with(base) && id[base.size()] == '.') {
            const std::string_view channel = std::string_view(id).substr(base.size() + 1);
            if (std::find(allowedBrowserChannels.begin(), allowedBrowserChannels.end(), channel) !=
                allowedBrowserChannels.end()) {
                return true;
            }
        }
    }
    return false;
}

std::string SystemPermissionManager::accessibilityRequirements() {
    return SessionRequirements::describe(SessionRequirements::missing());
}

std::optional<std::string> SystemPermissionManager::settingsURL(PermissionKind) {
    return std::nullopt;
}

PermissionGrantState SystemPermissionManager::aggregate(
    const std::map<std::string, PermissionGrantState>& targets) {
    const auto any = [&](PermissionGrantState wanted) {
        return std::any_of(targets.begin(), targets.end(),
                           [&](const auto& entry) { return entry.second == wanted; });
    };
    if (any(PermissionGrantState::denied))
        return PermissionGrantState::denied;
    if (any(PermissionGrantState::notDetermined))
        return PermissionGrantState::notDetermined;
    if (any(PermissionGrantState::granted))
        return PermissionGrantState::granted;
    return PermissionGrantState::unknown;
}

PermissionGrantState SystemPermissionManager::localState(PermissionKind kind, bool granted) const {
    if (granted)
        return PermissionGrantState::granted;
    return probes_.hasRequested(kind) ? PermissionGrantState::denied
                                      : PermissionGrantState::notDetermined;
}

Task<PermissionGrantState> probeWithTimeout(MainLoop& loop, double seconds,
                                            Task<PermissionGrantState> operation) {
    Deferred<PermissionGrantState> first(loop);
    ScopedTimer deadline =
        loop.after(seconds, [first]() mutable { first.resolve(PermissionGrantState::unknown); });
    spawn(loop, settleWith(std::move(operation), first));
    co_return co_await first;
}

Task<std::map<std::string, PermissionGrantState>> SystemPermissionManager::automationTargets(
    bool askUserIfNeeded) {
    std::vector<std::string> targets;
    for (const auto& id : co_await probes_.runningBundleIDs()) {
        if (isAutomationTarget(id))
            targets.push_back(id);
    }
    std::sort(targets.begin(), targets.end());
    std::map<std::string, PermissionGrantState> states;
    if (targets.empty())
        co_return states;

    if (askUserIfNeeded) {
        // One after another: each system prompt waits for the user.
        for (const auto& target : targets) {
            states[target] = co_await probes_.automationStatus(target, true);
        }
        co_return states;
    }

    // All targets at once, each under its own deadline, so a report costs about one
    // deadline however many targets run. The deadline is the fixed default, not the
    // probes' own: a manager built without one must still never wait for a silent
    // target.
    std::vector<TaskHandle<PermissionGrantState>> running;
    running.reserve(targets.size());
    for (const auto& target : targets) {
        auto probe = probes_.automationStatus(target, false);
        running.push_back(
            spawn(loop_, probeWithTimeout(loop_, defaultAutomationCheckTimeout, std::move(probe))));
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        try {
            states[targets[i]] = co_await running[i];
        } catch (...) {
            states[targets[i]] = PermissionGrantState::unknown;
        }
    }
    co_return states;
}

Task<PermissionGrantState> SystemPermissionManager::state(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::accessibility:
            co_return localState(kind, probes_.accessibilityTrusted());
        case PermissionKind::screenRecording:
            co_return localState(kind, probes_.screenCapturePreflight());
        case PermissionKind::automation:
            co_return aggregate(co_await automationTargets(false));
    }
    co_return PermissionGrantState::unknown;
}

Task<PermissionReport> SystemPermissionManager::report(AppSettings settings) {
    PermissionReport result;
    result.states[PermissionKind::accessibility] =
        localState(PermissionKind::accessibility, probes_.accessibilityTrusted());
    if (probes_.sessionRequirements)
        result.accessibilityRequirements = probes_.sessionRequirements();
    result.automationTargets = co_await automationTargets(false);
    result.states[PermissionKind::automation] = aggregate(result.automationTargets);
    auto screen = localState(PermissionKind::screenRecording, probes_.screenCapturePreflight());
    if (!settings.enableWeChatOCR && screen != PermissionGrantState::granted) {
        screen = PermissionGrantState::notRequired;
    }
    result.states[PermissionKind::screenRecording] = screen;
    result.generatedAt = clock_.now();
    co_return result;
}

Task<PermissionGrantState> SystemPermissionManager::request(PermissionKind kind) {
    probes_.markRequested(kind);
    switch (kind) {
        case PermissionKind::accessibility:
            co_return probes_.promptAccessibility() ? PermissionGrantState::granted
                                                    : PermissionGrantState::denied;
        case PermissionKind::screenRecording:
            co_return probes_.screenCaptureRequest() ? PermissionGrantState::granted
                                                     : PermissionGrantState::denied;
        case PermissionKind::automation:
            co_return aggregate(co_await automationTargets(true));
    }
    co_return PermissionGrantState::unknown;
}

Task<void> SystemPermissionManager::openSystemSettings(PermissionKind kind) {
    if (const auto url = settingsURL(kind); url && probes_.openURL)
        co_await probes_.openURL(*url);
}

}  // namespace wayrune
