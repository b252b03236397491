#include "WayruneApp/Container/ContextAccessibility.hpp"

#include "ContextProviders/Support/AtspiAXPlatform.hpp"
#include "ContextProviders/Support/BusThread.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"

namespace wayrune {

namespace {

// `_NET_WM_NAME` of the active window when `pid` owns it.
std::optional<std::string> activeWindowName(X11Session* x11, std::int32_t pid) {
    if (!x11)
        return std::nullopt;
    const auto window = x11->activeWindow();
    if (!window || x11->windowPID(*window) != pid)
        return std::nullopt;
    auto name = x11->windowName(*window);
    if (name.empty())
        return std::nullopt;
    return name;
}

// `_NET_WM_NAME` of the window of `pid` that a dialog is transient for: the active
// window's parent, else the parent of the only dialog there is for a window of `pid`.
// The dialog itself may be another process's (a desktop portal's chooser).
std::optional<std::string> dialogParentName(X11Session* x11, std::int32_t pid) {
    if (!x11)
        return std::nullopt;
    const auto parentName = [&](X11Session::Window dialog) -> std::optional<std::string> {
        const auto parent = x11->transientFor(dialog);
        if (!parent || x11->windowPID(*parent) != pid)
            return std::nullopt;
        auto name = x11->windowName(*parent);
        if (name.empty())
            return std::nullopt;
        return name;
    };
    if (const auto active = x11->activeWindow()) {
        if (auto name = parentName(*active))
            return name;
    }
    std::optional<std::string> only;
    int count = 0;
    for (const auto window : x11->clientList()) {
        if (auto name = parentName(window)) {
            ++count;
            only = std::move(name);
        }
    }
    return count == 1 ? only : std::nullopt;
}

}  // namespace

std::shared_ptr<const AXPlatform> contextAccessibility(MainLoop& loop, PanelAXDriver& driver) {
    auto* desktop = dynamic_cast<SystemPanelAXDriver*>(&driver);
    if (!desktop || !desktop->tree())
        return std::make_shared<SystemAXPlatform>();
    AtspiAXPlatform::Seams seams;
    seams.tree = desktop->tree();
    seams.runOnBusThread = BusThread::onLoop(loop);
    seams.trusted = [desktop] { return desktop->isProcessTrusted(); };
    seams.setRequestTimeout = &LibAtspiSource::setRequestTimeout;
    seams.activeWindowName = [desktop](std::int32_t pid) {
        return activeWindowName(desktop->x11Session(), pid);
    };
    seams.dialogParentName = [desktop](std::int32_t pid) {
        return dialogParentName(desktop->x11Session(), pid);
    };
    seams.defaultTimeoutMilliseconds = LibAtspiSource::defaultRequestTimeoutMilliseconds;
    auto platform = std::make_shared<AtspiAXPlatform>(std::move(seams));
    // Weak: the driver's listener must not keep the platform (and so the tree) alive.
    std::weak_ptr<AtspiAXPlatform> weak = platform;
    desktop->addEventListener([weak](const AtspiEvent& event) {
        if (const auto live = weak.lock())
            live->noteEvent(event);
    });
    return platform;
}

}  // namespace wayrune
