#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace wayrune::test {

// The one application object of the Qt tests, made on first use and never destroyed:
// tearing it down among the process's exit handlers crashes inside Qt.
inline QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "WayruneAppQtTests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Runs the event loop until `done` holds or `seconds` pass; returns whether it holds.
inline bool processEventsUntil(const std::function<bool()>& done, double seconds = 5) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > static_cast<qint64>(seconds * 1000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

}  // namespace wayrune::test
