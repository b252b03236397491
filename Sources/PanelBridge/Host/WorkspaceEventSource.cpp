#include "PanelBridge/Host/WorkspaceEventSource.hpp"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>

#include "PanelBridge/PanelBridgeModule.hpp"

namespace wayrune {

NSWorkspaceEventSource::NSWorkspaceEventSource(Workspace& workspace) : workspace(workspace) {}

NSWorkspaceEventSource::~NSWorkspaceEventSource() {
    stop();
}

bool NSWorkspaceEventSource::canHostPanels(ActivationPolicy policy,
                                           const std::optional<std::string>& bundlePath) {
    if (policy == ActivationPolicy::regular)
        return true;
    if (policy != ActivationPolicy::accessory || !bundlePath)
        return false;
    const std::filesystem::path path(*bundlePath);
    auto normalized = path.lexically_normal();
    if (normalized.filename().empty())
        normalized = normalized.parent_path();
    return normalized.extension() == ".app" &&
           bundlePath->find(".app/Contents/") == std::string::npos &&
           !bundlePath->starts_with("/System/Library/");
}

std::optional<std::string> NSWorkspaceEventSource::identifier(
    const std::optional<std::string>& bundleID, const std::optional<std::string>& executablePath) {
    if (bundleID && !bundleID->empty())
        return bundleID;
    if (!executablePath || !executablePath->starts_with("/"))
        return std::nullopt;
    auto standardized = std::filesystem::path(*executablePath).lexically_normal().string();
    if (standardized.size() > 1 && standardized.ends_with("/"))
        standardized.pop_back();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(standardized.data(), standardized.size(), digest, &length, EVP_sha256(),
                   nullptr) != 1 ||
        length < 16) {
        return std::nullopt;
    }
    std::string result = "local.executable.";
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        result += hex;
    }
    return result;
}

NSWorkspaceEventSource::Identity NSWorkspaceEventSource::identity(const RunningApplication& app) {
    Identity result;
    result.eligible = canHostPanels(app.activationPolicy, app.bundlePath);
    result.identifier =
        result.eligible ? identifier(app.bundleID, app.executablePath) : app.bundleID;
    return result;
}

void NSWorkspaceEventSource::seed(HostAppTracker& target) {
    for (const auto& app : workspace.runningApplications()) {
        const auto id = identity(app);
        if (id.identifier == PanelBridgeModule::panelServiceBundleID) {
            target.registerService(app.pid, app.localizedName.value_or(""));
        } else if (id.identifier && !id.identifier->empty() && id.eligible &&
                   HostAppTracker::shouldTrack(id.identifier, true)) {
            target.knownApps[app.pid] =
                HostAppInfo{*id.identifier, app.localizedName.value_or(*id.identifier), app.pid};
        }
    }
    if (const auto front = workspace.frontmostApplication()) {
        const auto id = identity(*front);
        target.handleActivation(id.identifier, front->localizedName, front->pid, id.eligible);
    }
    if (!target.lastHostApp) {
        for (const auto& app : workspace.runningApplications()) {
            if (!app.isActive)
                continue;
            const auto id = identity(app);
            target.handleActivation(id.identifier, app.localizedName, app.pid, id.eligible);
            break;
        }
    }
}

void NSWorkspaceEventSource::start(HostAppTracker& target, std::function<void()> changed) {
    stop();
    tracker = &target;
    onChange = std::move(changed);
    seed(target);
    for (const auto event :
         {Workspace::Event::activate, Workspace::Event::launch, Workspace::Event::terminate}) {
        const auto token = workspace.addObserver(
            event, [this, event](Workspace::Event, const std::optional<RunningApplication>& app) {
                handle(event, app);
            });
        const std::lock_guard lock(tokenLock);
        tokens.push_back(token);
    }
}

void NSWorkspaceEventSource::stop() {
    std::vector<Workspace::Token> taken;
    {
        const std::lock_guard lock(tokenLock);
        taken.swap(tokens);
    }
    for (const auto token : taken)
        workspace.removeObserver(token);
    tracker = nullptr;
    onChange = {};
}

void NSWorkspaceEventSource::handle(Workspace::Event event,
                                    const std::optional<RunningApplication>& app) {
    if (!app || !tracker)
        return;
    const auto id = identity(*app);
    switch (event) {
        case Workspace::Event::activate:
            tracker->handleActivation(id.identifier, app->localizedName, app->pid, id.eligible);
            break;
        case Workspace::Event::launch:
            if (!id.identifier)
                break;
            if (*id.identifier == PanelBridgeModule::panelServiceBundleID) {
                tracker->registerService(app->pid, app->localizedName.value_or(""));
            } else if (HostAppTracker::shouldTrack(id.identifier, id.eligible)) {
                // A launch only makes the application known; activation makes it the host.
                tracker->knownApps[app->pid] = HostAppInfo{
                    *id.identifier, app->localizedName.value_or(*id.identifier), app->pid};
            }
            break;
        case Workspace::Event::terminate:
            tracker->handleTermination(app->pid);
            break;
    }
    if (onChange) {
        const auto callback = onChange;  // the callback may restart the source
        callback();
    }
}

}  // namespace wayrune
