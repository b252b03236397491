#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace wayrune {

// SIGTERM and SIGINT as events of the Qt main thread, so they end the application through
// its ordinary termination. `blockInThisProcess()` must run before any thread starts (new
// threads inherit the blocked set); the signals are then read from a signalfd.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    static void blockInThisProcess();

    // `onSignal` runs on the main thread for each signal received.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isWatching() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onSignal_;
};

}  // namespace wayrune
