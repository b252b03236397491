#include "PanelBridge/Host/HostAppTracker.hpp"

#include <unistd.h>

#include <algorithm>

#include "PanelBridge/PanelBridgeModule.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

struct BracketPair {
    std::u32string_view open;
    std::u32string_view close;
};
constexpr BracketPair bracketPairs[] = {{U"(", U")"}, {U"（", U"）"}};

std::optional<std::string> nonEmptyTrimmed(const std::u32string& scalars) {
    auto text = unicode::trimWhiteSpace(unicode::fromUTF32(scalars));
    if (text.empty())
        return std::nullopt;
    return text;
}

}  // namespace

HostAppTracker::HostAppTracker(const AppBundle& bundle, std::int32_t selfPID)
    : bundle_(bundle), selfPID_(selfPID != 0 ? selfPID : static_cast<std::int32_t>(getpid())) {}

void HostAppTracker::reset() {
    lastHostApp.reset();
    knownApps.clear();
    servicePIDs.clear();
    isSelfDemoPanelActive = false;
}

const std::set<std::string, std::less<>>& HostAppTracker::ignoredBundleIDs() {
    static const std::set<std::string, std::less<>> ids{
        std::string(PanelBridgeModule::panelServiceBundleID),
        std::string(PanelBridgeModule::selfBundleID),
        WayruneConstants::productionBundleIdentifier,
        WayruneConstants::sandboxBundleIdentifier,
        "com.apple.loginwindow",
        "com.apple.dock",
        "com.apple.systemuiserver",
        "com.apple.controlcenter",
        "com.apple.notificationcenterui",
        "com.apple.Spotlight",
        "com.apple.WindowManager",
        "com.apple.universalcontrol",
        "com.apple.screencaptureui",
        "com.apple.SecurityAgent",
        "com.apple.UserNotificationCenter",
        "com.apple.coreservices.uiagent",
        "com.apple.CoreLocationAgent",
        "com.apple.accessibility.universalAccessAuthWarn",
        "com.apple.ScreenContinuity",
        "com.apple.wifi.WiFiAgent",
        "com.apple.TextInputMenuAgent",
        "com.apple.inputmethod.EmojiFunctionRowItem",
    };
    return ids;
}

const std::vector<std::string_view>& HostAppTracker::ignoredBundlePrefixes() {
    static const std::vector<std::string_view> prefixes{
        "com.apple.appkit.xpc.", "com.apple.quicklook.", "com.apple.ViewBridgeAuxiliary",
        "com.apple.inputmethod."};
    return prefixes;
}

bool HostAppTracker::shouldTrack(const std::optional<std::string>& bundleID,
                                 bool isRegularActivationPolicy) {
    if (!bundleID || bundleID->empty() || !isRegularActivationPolicy)
        return false;
    if (ignoredBundleIDs().contains(*bundleID))
        return false;
    const auto& prefixes = ignoredBundlePrefixes();
    return std::none_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view prefix) { return bundleID->starts_with(prefix); });
}

void HostAppTracker::handleActivation(const std::optional<std::string>& bundleID,
                                      const std::optional<std::string>& name, std::int32_t pid,
                                      bool isRegular) {
    if (!bundleID)
        return;
    if (*bundleID == PanelBridgeModule::panelServiceBundleID) {
        registerService(pid, name.value_or(""));
        return;
    }
    if (!shouldTrack(bundleID, isRegular))
        return;
    HostAppInfo app{*bundleID, name.value_or(*bundleID), pid};
    knownApps[pid] = app;
    if (lastHostApp == app)
        return;
    lastHostApp = app;
    if (onHostChanged)
        onHostChanged(lastHostApp);
}

void HostAppTracker::registerService(std::int32_t pid, const std::string& name) {
    const bool isNew = !servicePIDs.contains(pid);
    servicePIDs[pid] = name;
    if (isNew && onServiceLaunched)
        onServiceLaunched(pid);
}

void HostAppTracker::handleTermination(std::int32_t pid) {
    if (servicePIDs.erase(pid) > 0) {
        if (onServiceTerminated)
            onServiceTerminated(pid);
    } else {
        knownApps.erase(pid);
        if (lastHostApp && lastHostApp->pid == pid) {
            lastHostApp.reset();
            if (onHostChanged)
                onHostChanged(std::nullopt);
        }
    }
    if (onProcessTerminated)
        onProcessTerminated(pid);
}

std::optional<std::string> HostAppTracker::extractHostName(std::string_view serviceName) {
    const auto text = unicode::toUTF32(unicode::trimWhiteSpace(serviceName));
    if (text.empty())
        return std::nullopt;

    // A name at the very end: walk back from the final closing bracket to its partner.
    for (const auto& pair : bracketPairs) {
        if (text.back() != pair.close[0])
            continue;
        int depth = 0;
        for (std::size_t i = text.size(); i-- > 0;) {
            if (text[i] == pair.close[0]) {
                ++depth;
            } else if (text[i] == pair.open[0]) {
                if (depth == 1) {
                    return nonEmptyTrimmed(text.substr(i + 1, text.size() - 1 - (i + 1)));
                }
                --depth;
            }
        }
        break;  // unbalanced: the fallback below decides
    }

    // Otherwise the last bracketed text of either pair.
    for (const auto& pair : bracketPairs) {
        const auto open = text.rfind(pair.open[0]);
        const auto close = text.rfind(pair.close[0]);
        if (open == std::u32string::npos || close == std::u32string::npos || open >= close)
            continue;
        if (auto name = nonEmptyTrimmed(text.substr(open + 1, close - open - 1)))
            return name;
    }
    return std::nullopt;
}

std::optional<std::string> HostAppTracker::displayName() const {
    const auto& value = bundle_.infoValue("CFBundleDisplayName");
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

bool HostAppTracker::matchesSelfAppName(std::string_view name) const {
    const auto lowered = unicode::lowercased(unicode::trimWhiteSpace(name));
    if (lowered.empty())
        return false;
    std::vector<std::string> own{unicode::lowercased(WayruneConstants::appName), "wayrune sandbox",
                                 "wayrune-sandbox", "wayruneapp"};
    if (const auto shown = displayName())
        own.push_back(unicode::lowercased(*shown));
    return std::any_of(own.begin(), own.end(), [&](const std::string& candidate) {
        return !candidate.empty() && candidate == lowered;
    });
}

HostAppInfo HostAppTracker::selfDemoHostInfo() const {
    return HostAppInfo{WayruneConstants::bundleIdentifier,
                       displayName().value_or(WayruneConstants::appName), selfPID_};
}

std::optional<HostAppInfo> HostAppTracker::matchKnownApp(const std::string& name) const {
    if (lastHostApp && lastHostApp->appName == name)
        return lastHostApp;
    std::optional<HostAppInfo> match;
    for (const auto& [pid, app] : knownApps) {
        if (app.appName != name)
            continue;
        if (match)
            return std::nullopt;  // two applications of that name: no guess
        match = app;
    }
    return match;
}

std::optional<HostAppInfo> HostAppTracker::hostForServicePID(std::int32_t pid) const {
    const auto service = servicePIDs.find(pid);
    auto candidate = service == servicePIDs.end() ? std::nullopt : extractHostName(service->second);
    if (!candidate) {
        if (isSelfDemoPanelActive)
            return selfDemoHostInfo();
        return lastHostApp;
    }
    while (true) {
        if (isSelfDemoPanelActive && matchesSelfAppName(*candidate))
            return selfDemoHostInfo();
        if (auto app = matchKnownApp(*candidate))
            return app;
        auto inner = extractHostName(*candidate);
        if (!inner || *inner == *candidate)
            return std::nullopt;
        candidate = std::move(inner);
    }
}

std::optional<HostAppInfo> HostAppTracker::hostForPID(std::int32_t pid) const {
    if (isSelfDemoPanelActive && pid == selfPID_)
        return selfDemoHostInfo();
    if (lastHostApp && lastHostApp->pid == pid)
        return lastHostApp;
    const auto found = knownApps.find(pid);
    if (found == knownApps.end())
        return std::nullopt;
    return found->second;
}

}  // namespace wayrune
