#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PanelBridge/Host/HostAppTracker.hpp"
#include "WayruneCore/ActivationPolicy.hpp"

namespace wayrune {

// One running application as the workspace reports it.
struct RunningApplication {
    std::optional<std::string> bundleID;
    std::optional<std::string> localizedName;
    std::int32_t pid = 0;
    ActivationPolicy activationPolicy = ActivationPolicy::prohibited;
    std::optional<std::string> bundlePath;      // the application bundle's file path
    std::optional<std::string> executablePath;  // the executable's file path
    bool isActive = false;

    bool operator==(const RunningApplication&) const = default;
};

// The platform's workspace: running applications and their activation, launch and
// termination. Notifications are delivered later on the main thread.
class Workspace {
public:
    enum class Event { activate, launch, terminate };
    using Listener = std::function<void(Event, const std::optional<RunningApplication>&)>;
    using Token = std::uint64_t;

    virtual ~Workspace() = default;
    // In the workspace's order; empty where the platform cannot list applications.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    // Nothing where there is none or the platform cannot tell.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Registers a listener for one kind of notification; the token removes it. A
    // platform without notifications returns a token and never calls the listener.
    virtual Token addObserver(Event event, Listener listener) = 0;
    virtual void removeObserver(Token token) = 0;
};

// What the bridge uses to keep its host tracker current.
class WorkspaceEventSource {
public:
    virtual ~WorkspaceEventSource() = default;
    // (Re)starts: removes earlier observers, seeds the tracker, then forwards every
    // activation, launch and termination to it and calls `onChange` after each one.
    virtual void start(HostAppTracker& tracker, std::function<void()> onChange) = 0;
    // Registers the running applications and panel services with the tracker.
    virtual void seed(HostAppTracker& tracker) = 0;
    // Removes every observer `start` registered.
    virtual void stop() = 0;
};

// The workspace source over a `Workspace`.
class NSWorkspaceEventSource final : public WorkspaceEventSource {
public:
    explicit NSWorkspaceEventSource(Workspace& workspace);
    ~NSWorkspaceEventSource() override;

    void start(HostAppTracker& tracker, std::function<void()> onChange) override;
    void seed(HostAppTracker& tracker) override;
    void stop() override;

    // Regular applications may host dialogs; accessory ones only with their own ".app"
    // bundle that is not nested in another application and not part of the system.
    static bool canHostPanels(ActivationPolicy policy,
                              const std::optional<std::string>& bundlePath);
    // The bundle identifier, else "local.executable." and 32 hex digits of the SHA-256 of
    // the executable's standardised path, else nothing.
    static std::optional<std::string> identifier(const std::optional<std::string>& bundleID,
                                                 const std::optional<std::string>& executablePath);

private:
    struct Identity {
        std::optional<std::string> identifier;
        bool eligible = false;
    };
    static Identity identity(const RunningApplication& app);
    void handle(Workspace::Event event, const std::optional<RunningApplication>& app);

    Workspace& workspace;
    std::mutex tokenLock;
    std::vector<Workspace::Token> tokens;  // guarded by tokenLock
    HostAppTracker* tracker = nullptr;
    std::function<void()> onChange;
};

}  // namespace wayrune
