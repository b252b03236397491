#include "Support/PanelBridge/FakeWorkspace.hpp"

namespace wayrune {

FakeWorkspace::FakeWorkspace(AXWorld& world) : world(world) {
    world.addProcessListener(
        [this, weak = std::weak_ptr<bool>(alive)](AXWorld::ProcessChange change, std::int32_t pid) {
            if (weak.expired())
                return;
            const auto event = change == AXWorld::ProcessChange::launched    ? Event::launch
                               : change == AXWorld::ProcessChange::activated ? Event::activate
                                                                             : Event::terminate;
            // The record is taken now, as the notification carries the application with it.
            const auto app = application(pid);
            this->world.loop().post([this, weak, event, app] {
                if (weak.expired())
                    return;
                const auto current = listeners;  // a listener may remove observers
                for (const auto& [token, entry] : current) {
                    if (entry.first == event && listeners.contains(token))
                        entry.second(event, app);
                }
            });
        });
}

FakeWorkspace::~FakeWorkspace() {
    *alive = false;
    alive.reset();
}

std::optional<RunningApplication> FakeWorkspace::application(std::int32_t pid) const {
    const auto info = world.processInfo(pid);
    if (!info)
        return std::nullopt;
    RunningApplication app;
    if (!info->bundleID.empty())
        app.bundleID = info->bundleID;
    if (!info->name.empty())
        app.localizedName = info->name;
    app.pid = pid;
    app.activationPolicy = info->regular     ? ActivationPolicy::regular
                           : info->accessory ? ActivationPolicy::accessory
                                             : ActivationPolicy::prohibited;
    if (!info->bundlePath.empty())
        app.bundlePath = info->bundlePath;
    if (!info->executablePath.empty())
        app.executablePath = info->executablePath;
    app.isActive = world.frontmost() == pid;
    return app;
}

std::vector<RunningApplication> FakeWorkspace::runningApplications() {
    std::vector<RunningApplication> result;
    for (const auto& info : world.processes()) {
        if (auto app = application(info.pid))
            result.push_back(std::move(*app));
    }
    return result;
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication() {
    const auto front = world.frontmost();
    if (!front)
        return std::nullopt;
    return application(*front);
}

Workspace::Token FakeWorkspace::addObserver(Event event, Listener listener) {
    const auto token = next++;
    listeners[token] = {event, std::move(listener)};
    return token;
}

void FakeWorkspace::removeObserver(Token token) {
    listeners.erase(token);
}

}  // namespace wayrune
