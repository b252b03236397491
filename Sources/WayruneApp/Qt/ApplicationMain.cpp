#include "WayruneApp/Qt/ApplicationMain.hpp"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"
#include "WayruneApp/Entry/DesktopSession.hpp"
#include "WayruneApp/Logging/AppLog.hpp"
#include "WayruneApp/Qt/BootClockTimers.hpp"
#include "WayruneApp/Qt/ProductionParts.hpp"
#include "WayruneApp/Qt/QtApplicationShell.hpp"
#include "WayruneApp/Qt/QtMainLoop.hpp"
#include "WayruneApp/Qt/SingleInstance.hpp"
#include "WayruneApp/Qt/TerminationSignals.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

namespace {

// How long termination waits for work still out on other threads (a memory store
// operation) and for the short waits of tasks in flight (a permission probe's time-out)
// before the services go.
constexpr int settleMilliseconds = 2000;

// Lets the tasks that termination cancelled, the work other threads still owe the loop
// and the tasks waiting on a timer finish before their owners are destroyed.
void settle(QtMainLoop& loop) {
    const auto idle = [&loop] {
        return loop.outstandingPosts() == 0 && loop.pendingOneShotTimers() == 0;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < settleMilliseconds) {
        // A worker posts its result before it stops counting, so work seen idle here is
        // already queued; the round runs it, and may start more.
        const bool wasIdle = idle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
        if (wasIdle && idle())
            break;
    }
}

}  // namespace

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
        // Ending by a signal is quitting, as the menu's Quit is.
        TerminationSignals terminationSignals([&delegate] { delegate.quit(); });
        const bool listening = instance.listen([&delegate](const auto& secondStart) {
            delegate.applicationWasStartedAgain(secondStart);
        });
        if (!listening) {
            AppLog::plain("Wayrune: cannot listen for later starts on " +
                          SingleInstance::socketPath().toStdString() +
                          "; each start will run on its own");
        }
        loop.post([&delegate] { delegate.applicationDidFinishLaunching(); });
        QApplication::exec();
        delegate.applicationWillTerminate();
        settle(loop);
    }
    // The delegate and with it every service, the memory database included, are closed.
    return 0;
}

}  // namespace wayrune
