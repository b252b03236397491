#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "LinuxAccessibility/Session/X11Session.hpp"
#include "PanelBridge/Host/AppIdentity.hpp"
#include "PanelBridge/Host/WorkspaceEventSource.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// The production workspace on the Linux desktop. It lists the processes of "/proc" with
// their names and executables; the owners of the window manager's normal and dialog
// windows (`_NET_CLIENT_LIST`) are regular applications, named and identified by their
// desktop files (`AppIdentity`). The frontmost application owns `_NET_ACTIVE_WINDOW`, and
// changes of the two root-window properties become activation, launch and termination
// notifications. The desktop portal's file choosers stand for the panel service, named
// "<portal> (<host>)" after the application whose window they are transient for.
//
// Without an X11 session every process is reported with the policy `prohibited`, no
// frontmost application is reported and listeners are never called.
//
// The window manager drops a client's windows from its list before the accessibility bus
// reports them closed; a termination is therefore announced a moment later, and only
// when the process has really ended, so that a dialog closes before its application
// quits, as on other platforms.
class SystemWorkspace final : public Workspace {
public:
    // A workspace without a session; `procRoot` replaces "/proc".
    explicit SystemWorkspace(std::string procRoot = "/proc");
    // The session's X11 display when there is one; notifications are delivered on `loop`.
    explicit SystemWorkspace(MainLoop& loop, std::string procRoot = "/proc");
    ~SystemWorkspace() override;

    // How long after its last window went a process's end is announced; a process still
    // running then, without windows, is looked at again as often, up to this many times
    // (an application tearing itself down after its last window may take seconds).
    static constexpr double terminationDelay = 0.6;
    static constexpr int terminationChecks = 10;

    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> frontmostApplication() override;
    Token addObserver(Event event, Listener listener) override;
    void removeObserver(Token token) override;

    // Whether a process's executable is a desktop portal ("xdg-desktop-portal-gtk").
    static bool isPortal(const std::optional<std::string>& executablePath);

    // The application a portal's dialog works for: the owner of the window it is transient
    // for (`hostOf`), past any portals, each process once and at most `maxTransientSteps`
    // steps; nothing when the chain ends, loops or runs on. Any client may make its windows
    // transient for anyone's.
    using HostOf = std::function<std::optional<std::int32_t>(std::int32_t pid)>;
    static std::optional<std::int32_t> portalHost(
        std::int32_t portal, const HostOf& hostOf,
        const std::function<bool(std::int32_t)>& isPortal);
    static constexpr int maxTransientSteps = 8;

private:
    struct WindowedApp {
        ActivationPolicy policy = ActivationPolicy::prohibited;
        AppFacts facts;
        std::optional<std::int32_t> transientHost;  // the owner of the parent window
    };

    std::map<std::int32_t, WindowedApp> windowedApps();
    // `withHost`: a portal is named after the application it works for.
    RunningApplication describe(std::int32_t pid, const std::map<std::int32_t, WindowedApp>& apps,
                                bool withHost = true);
    void rootChanged(X11Session::RootChange change);
    void notify(Event event, const std::optional<RunningApplication>& app);
    // Announces the end of `pid` once it has ended; `checksLeft` later looks while it runs on
    // without windows.
    void announceTermination(std::int32_t pid, int checksLeft);
    void checkTerminationLater(std::int32_t pid, int checksLeft);

    std::string procRoot;
    MainLoop* loop = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::unique_ptr<X11Session> x11;
    std::unique_ptr<AppIdentity> identity;
    std::map<Token, std::pair<Event, Listener>> listeners;
    std::set<std::int32_t> knownClients;
    Token next = 1;
};

}  // namespace wayrune
