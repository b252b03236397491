#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// The main loop on Qt's event loop. Posted work is a queued call on the thread the loop
// was created on (the Qt main thread), so it runs in the order posted from any one
// thread and never inside the caller. Timers are precise Qt timers on that thread; they
// stop while the computer sleeps (use `ContinuousTimers` for waits that must not).
// Work posted for a loop that has gone is dropped.
class QtMainLoop final : public QObject, public MainLoop {
    Q_OBJECT

public:
    // Create on the thread whose event loop should run the work.
    explicit QtMainLoop(QObject* parent = nullptr);

    void post(Work work) override;
    TimerHandle after(double delay, Work work) override;
    TimerHandle every(double interval, Work work) override;
    bool isMainThread() const override;
    // True when the thread's event dispatcher is Qt's GLib one (the default on Linux
    // unless QT_NO_GLIB is set).
    bool runsGlibMainContext() const override;
    double now() const override;
    // Counts work handed to other threads that will post back here, so the application
    // can let it come home before it takes the services down.
    PendingPost expectPost() override;
    int outstandingPosts() const { return outstanding_->load(); }
    // One-shot timers set and neither fired nor cancelled (loop thread only).
    int pendingOneShotTimers() const;

private:
    // Runs `setUp` on the loop's thread: at once when already there, else queued.
    void onLoopThread(Work setUp);

    std::chrono::steady_clock::time_point origin_;
    std::map<QObject*, std::shared_ptr<std::atomic<bool>>> oneShots_;
    std::shared_ptr<std::atomic<int>> outstanding_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace wayrune
