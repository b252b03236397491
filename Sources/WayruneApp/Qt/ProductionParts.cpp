#include "WayruneApp/Qt/ProductionParts.hpp"

#include "FloatingHUD/Qt/QtFloatingHUD.hpp"
#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"
#include "WayruneApp/Entry/DesktopSession.hpp"
#include "WayruneApp/Qt/Accessibility/QtAccessibilitySource.hpp"
#include "WayruneApp/Qt/ApplicationWindowHost.hpp"
#include "WayruneApp/Qt/ProductionCoordinator.hpp"
#include "WayruneApp/Qt/SettingsWindowHandle.hpp"
#include "WayruneCore/WayruneConstants.hpp"

#ifndef WAYRUNE_BUILD_TREE
#define WAYRUNE_BUILD_TREE ""
#endif

namespace wayrune {

DelegateParts productionParts(MainLoop& loop, const std::vector<std::string>& arguments) {
    DelegateParts parts;
    parts.arguments = arguments;
    parts.makeDependencies = [&loop] {
        auto factory = ServiceFactory::system(loop);
        // The driver runs on this (the Qt main) thread, where the source may be read.
        factory.makeSelfAccessibility = [] {
            return std::unique_ptr<AtspiSource>(std::make_unique<QtAccessibilitySource>());
        };
        factory.makeFloatingHUD = [&loop] {
            // The controller with the Qt windows and monitors it runs on, kept together.
            auto bar = std::make_shared<QtFloatingHUD>(loop);
            // Once the loop runs: the first dialog's bar then shows within a frame.
            loop.post([weak = std::weak_ptr(bar)] {
                if (const auto prepared = weak.lock()) {
                    prepared->prepare();
                }
            });
            return std::shared_ptr<FloatingHUDProtocol>(bar, &bar->controller());
        };
        return AppDependencies::makeDefault(loop, factory);
    };

    parts.makeSettingsStore = [](const AppDependencies& dependencies, SettingsCallbacks callbacks) {
        return std::unique_ptr<SettingsHandle>(
            std::make_unique<SettingsStoreHandle>(dependencies, std::move(callbacks)));
    };

    parts.makeWindowController = [&loop](SettingsHandle& settings, ShellActions actions) {
        auto& store = dynamic_cast<SettingsStoreHandle&>(settings).store();
        return std::unique_ptr<WindowHandle>(std::make_unique<SettingsWindowHandle>(
            store, std::make_unique<ApplicationWindowHost>(store, loop), std::move(actions)));
    };

    parts.makeCoordinator = makeProductionCoordinator;

    const auto environment = currentProcessEnvironment();
    const auto executable = DesktopSession::currentExecutable();
    parts.loginItems = std::make_shared<XDGAutostartLoginItem>(
        XDGAutostartLoginItem::autostartFolder(environment), executable);
    parts.mayRegisterLoginItem = !executable.empty() &&
                                 !DesktopSession::isInsideFolder(executable, WAYRUNE_BUILD_TREE) &&
                                 !WayruneConstants::isSandboxEnvironment(
                                     AppBundle::main(), environment, currentBuildEnvironment());
    return parts;
}

}  // namespace wayrune
