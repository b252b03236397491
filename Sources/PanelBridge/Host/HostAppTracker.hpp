#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/HostAppInfo.hpp"

namespace wayrune {

// Which application a dialog belongs to. The open-and-save panel service draws dialogs on
// behalf of other applications; its localised name carries the host's name in brackets.
// The tracker knows the panel-service processes, the running applications that can host
// dialogs and the last application the user activated. Main thread only.
class HostAppTracker {
public:
    // `bundle` and `selfPID` describe this application (its own demonstration dialog is
    // attributed to it while `isSelfDemoPanelActive`).
    explicit HostAppTracker(const AppBundle& bundle = AppBundle::main(), std::int32_t selfPID = 0);

    std::optional<HostAppInfo> lastHostApp;
    std::map<std::int32_t, HostAppInfo> knownApps;
    std::map<std::int32_t, std::string> servicePIDs;  // panel services and their names
    bool isSelfDemoPanelActive = false;
    std::function<void(std::int32_t)> onServiceLaunched;
    std::function<void(std::int32_t)> onServiceTerminated;
    std::function<void(std::int32_t)> onProcessTerminated;
    std::function<void(const std::optional<HostAppInfo>&)> onHostChanged;

    // Forgets everything it tracks; the callbacks stay.
    void reset();
    // An application became active. Without an identifier nothing happens; the panel
    // service is registered as a service; a trackable application becomes the last host.
    void handleActivation(const std::optional<std::string>& bundleID,
                          const std::optional<std::string>& name, std::int32_t pid, bool isRegular);
    void registerService(std::int32_t pid, const std::string& name);
    void handleTermination(std::int32_t pid);

    // The application a panel-service process works for: the known application named in
    // the service's name, else (no name in it) the last host. Nothing when the named
    // application is unknown or ambiguous.
    std::optional<HostAppInfo> hostForServicePID(std::int32_t pid) const;
    // The record of an application process, or nothing.
    std::optional<HostAppInfo> hostForPID(std::int32_t pid) const;

    // Identifiers that are never hosts (21 distinct) and prefixes of such identifiers.
    static const std::set<std::string, std::less<>>& ignoredBundleIDs();
    static const std::vector<std::string_view>& ignoredBundlePrefixes();
    static bool shouldTrack(const std::optional<std::string>& bundleID,
                            bool isRegularActivationPolicy);
    // The name inside the last pair of brackets ("(", "（") of a service's name.
    static std::optional<std::string> extractHostName(std::string_view serviceName);

    // Whether a name is this application's own.
    bool matchesSelfAppName(std::string_view name) const;
    HostAppInfo selfDemoHostInfo() const;
    std::int32_t selfPID() const { return selfPID_; }

private:
    std::optional<HostAppInfo> matchKnownApp(const std::string& name) const;
    std::optional<std::string> displayName() const;

    const AppBundle& bundle_;
    std::int32_t selfPID_;
};

}  // namespace wayrune
