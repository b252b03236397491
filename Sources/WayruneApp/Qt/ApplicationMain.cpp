#include "WayruneApp/Qt/ApplicationMain.hpp"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Delegate/LaunchArguments.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"
#include "WayruneApp/Entry/DesktopSession.hpp"
#include "WayruneApp/Qt/BootClockTimers.hpp"
#include "WayruneApp/Qt/ProductionParts.hpp"
#include "WayruneApp/Qt/QtApplicationShell.hpp"
#include "WayruneApp/Qt/QtMainLoop.hpp"
#include "WayruneApp/Qt/SingleInstance.hpp"
#include "WayruneApp/Qt/TerminationSignals.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

int runApplication(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    if (!DesktopSession::isAvailable(currentProcessEnvironment())) {
        std::fputs(DesktopSession::missingMessage(), stderr);
        return 1;
    }
    // Before any thread exists, so every thread leaves the signals to the signalfd.
    TerminationSignals::blockInThisProcess();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wayrune"));
    QApplication::setDesktopFileName(QStringLiteral("com.wayrune.app"));
    // A menu-bar application: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (instance.handOverToRunningInstance(arguments))
        return 0;

    QtMainLoop loop;
    BootClockTimers timers(loop);
    QtApplicationShell shell;
    {
        WayruneAppDelegate delegate(loop, timers, shell, productionParts(loop, arguments));
        TerminationSignals terminationSignals([] { QCoreApplication::quit(); });
        instance.listen([&delegate](const std::vector<std::string>& secondStart) {
            if (const auto section = LaunchArguments::requestedSettingsSection(secondStart);
                section && delegate.windowController()) {
                delegate.windowController()->showSettings(section);
            } else {
                delegate.applicationShouldHandleReopen();
            }
        });
        loop.post([&delegate] { delegate.applicationDidFinishLaunching(); });
        QApplication::exec();
        delegate.applicationWillTerminate();
        // Let the tasks that termination cancelled wake and end before their owners go.
        for (int round = 0; round < 4; ++round)
            QCoreApplication::sendPostedEvents();
    }
    // The delegate and with it every service, the memory database included, are closed.
    return 0;
}

}  // namespace wayrune
