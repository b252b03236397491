#include "PanelBridge/Host/SystemWorkspace.hpp"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "PanelBridge/PanelBridgeModule.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

std::optional<std::string> commandOf(const std::string& procRoot, std::int32_t pid) {
    std::ifstream comm(procRoot + "/" + std::to_string(pid) + "/comm");
    std::string command;
    if (std::getline(comm, command) && !command.empty())
        return command;
    return std::nullopt;
}

std::optional<std::string> executableOf(const std::string& procRoot, std::int32_t pid) {
    std::error_code error;
    const auto executable =
        std::filesystem::read_symlink(procRoot + "/" + std::to_string(pid) + "/exe", error);
    if (!error && executable.is_absolute())
        return executable.string();
    return std::nullopt;
}

}  // namespace

SystemWorkspace::SystemWorkspace(std::string root) : procRoot(std::move(root)) {}

SystemWorkspace::SystemWorkspace(MainLoop& mainLoop, std::string root)
    : procRoot(std::move(root)), loop(&mainLoop) {
    auto& loop = mainLoop;
    x11 = X11Session::open([&loop](std::function<void()> work) { loop.post(std::move(work)); });
    if (!x11)
        return;
    identity = std::make_unique<AppIdentity>();
    for (const auto& [pid, app] : windowedApps())
        knownClients.insert(pid);
    x11->setRootHandler([this](X11Session::RootChange change) { rootChanged(change); });
}

SystemWorkspace::~SystemWorkspace() {
    alive.reset();
    if (x11)
        x11->setRootHandler(nullptr);
}

bool SystemWorkspace::isPortal(const std::optional<std::string>& executablePath) {
    if (!executablePath)
        return false;
    const auto name = std::filesystem::path(*executablePath).filename().string();
    return name.starts_with("xdg-desktop-portal-");
}

std::map<std::int32_t, SystemWorkspace::WindowedApp> SystemWorkspace::windowedApps() {
    std::map<std::int32_t, WindowedApp> apps;
    if (!x11)
        return apps;
    for (const auto window : x11->clientList()) {
        const auto pid = x11->windowPID(window);
        if (!pid)
            continue;
        auto& app = apps[*pid];
        const auto type = x11->windowType(window);
        if (type == "normal" || type == "dialog")
            app.policy = ActivationPolicy::regular;
        if (app.facts.gtkApplicationID.empty())
            app.facts.gtkApplicationID = x11->gtkApplicationID(window);
        if (app.facts.windowClass.empty()) {
            const auto [instance, windowClass] = x11->windowClass(window);
            app.facts.windowInstance = instance;
            app.facts.windowClass = windowClass;
        }
        if (!app.transientHost) {
            if (const auto parent = x11->transientFor(window)) {
                const auto owner = x11->windowPID(*parent);
                if (owner && *owner != *pid)
                    app.transientHost = owner;
            }
        }
    }
    return apps;
}

std::optional<std::int32_t> SystemWorkspace::portalHost(
    std::int32_t portal, const HostOf& hostOf, const std::function<bool(std::int32_t)>& isPortal) {
    std::set<std::int32_t> visited{portal};
    auto host = hostOf(portal);
    for (int step = 0; host && step < maxTransientSteps; ++step) {
        if (!visited.insert(*host).second)
            return std::nullopt;
        if (!isPortal(*host))
            return host;
        host = hostOf(*host);
    }
    return std::nullopt;
}

RunningApplication SystemWorkspace::describe(std::int32_t pid,
                                             const std::map<std::int32_t, WindowedApp>& apps,
                                             bool withHost) {
    RunningApplication app;
    app.pid = pid;
    // A process names itself with any bytes, and the kernel cuts the name after 15 of them,
    // maybe inside a character; a window class is any bytes too.
    if (const auto command = commandOf(procRoot, pid))
        app.localizedName = unicode::toValidUTF8(*command);
    app.executablePath = executableOf(procRoot, pid);
    app.activationPolicy = ActivationPolicy::prohibited;
    const auto found = apps.find(pid);
    if (found == apps.end() || !identity)
        return app;
    auto facts = found->second.facts;
    facts.executablePath = app.executablePath.value_or("");
    facts.flatpakID = AppIdentity::flatpakID(procRoot, pid);
    app.activationPolicy = found->second.policy;
    if (isPortal(app.executablePath)) {
        // The portal draws file choosers for other applications, as the panel service does;
        // the application it works for owns the window its dialog is transient for.
        app.bundleID = std::string(PanelBridgeModule::panelServiceBundleID);
        const auto hostOf = [&apps](std::int32_t owner) -> std::optional<std::int32_t> {
            const auto windowed = apps.find(owner);
            return windowed == apps.end() ? std::nullopt : windowed->second.transientHost;
        };
        const auto portalProcess = [this](std::int32_t owner) {
            return isPortal(executableOf(procRoot, owner));
        };
        std::string host;
        if (withHost) {
            if (const auto hostPID = portalHost(pid, hostOf, portalProcess))
                host = describe(*hostPID, apps, false).localizedName.value_or("");
        }
        const auto portal = app.localizedName.value_or("xdg-desktop-portal");
        app.localizedName = host.empty() ? portal : portal + " (" + host + ")";
        return app;
    }
    app.bundleID = identity->bundleID(facts);
    if (app.bundleID) {
        if (auto name = identity->displayName(*app.bundleID))
            app.localizedName = std::move(name);
    } else if (!facts.windowClass.empty()) {
        app.localizedName = unicode::toValidUTF8(facts.windowClass);
    }
    return app;
}

std::vector<RunningApplication> SystemWorkspace::runningApplications() {
    const auto apps = windowedApps();
    std::optional<std::int32_t> active;
    if (x11) {
        if (const auto window = x11->activeWindow())
            active = x11->windowPID(*window);
    }
    std::vector<RunningApplication> result;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(procRoot, error)) {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.size() > 9 ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        auto app = describe(std::stoi(name), apps);
        app.isActive = active && *active == app.pid;
        result.push_back(std::move(app));
    }
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return result;
}

std::optional<RunningApplication> SystemWorkspace::frontmostApplication() {
    if (!x11)
        return std::nullopt;
    const auto window = x11->activeWindow();
    const auto pid = window ? x11->windowPID(*window) : std::nullopt;
    if (!pid)
        return std::nullopt;
    auto app = describe(*pid, windowedApps());
    app.isActive = true;
    return app;
}

Workspace::Token SystemWorkspace::addObserver(Event event, Listener listener) {
    const auto token = next++;
    if (x11)
        listeners.emplace(token, std::make_pair(event, std::move(listener)));
    return token;
}

void SystemWorkspace::removeObserver(Token token) {
    listeners.erase(token);
}

void SystemWorkspace::notify(Event event, const std::optional<RunningApplication>& app) {
    // A listener may remove observers while it runs: call copies.
    std::vector<Listener> targets;
    for (const auto& [token, entry] : listeners) {
        if (entry.first == event)
            targets.push_back(entry.second);
    }
    for (const auto& listener : targets)
        listener(event, app);
}

void SystemWorkspace::rootChanged(X11Session::RootChange change) {
    if (change == X11Session::RootChange::activeWindow) {
        if (auto app = frontmostApplication())
            notify(Event::activate, app);
        return;
    }
    const auto apps = windowedApps();
    std::set<std::int32_t> now;
    for (const auto& [pid, app] : apps)
        now.insert(pid);
    for (const auto pid : now) {
        if (!knownClients.contains(pid))
            notify(Event::launch, describe(pid, apps));
    }
    for (const auto pid : knownClients) {
        if (!now.contains(pid))
            checkTerminationLater(pid, terminationChecks - 1);
    }
    knownClients = std::move(now);
}

void SystemWorkspace::checkTerminationLater(std::int32_t pid, int checksLeft) {
    if (!loop)
        return;
    const std::weak_ptr<bool> weak = alive;
    loop->after(terminationDelay, [this, weak, pid, checksLeft] {
        if (weak.lock())
            announceTermination(pid, checksLeft);
    });
}

void SystemWorkspace::announceTermination(std::int32_t pid, int checksLeft) {
    // Windows again: the process lives on, and a later end starts a new watch.
    if (knownClients.contains(pid))
        return;
    // A process that closed its windows but runs on has not quit; one that has ended but
    // was not yet reaped (a zombie) has.
    std::ifstream stat(procRoot + "/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    const bool zombie =
        close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    if (!zombie && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
        if (checksLeft > 0)
            checkTerminationLater(pid, checksLeft - 1);
        return;
    }
    RunningApplication gone;
    gone.pid = pid;
    notify(Event::terminate, gone);
}

}  // namespace wayrune
