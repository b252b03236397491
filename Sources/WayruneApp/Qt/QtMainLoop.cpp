#include "WayruneApp/Qt/QtMainLoop.hpp"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <climits>
#include <cmath>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Qt timers take whole milliseconds as an int; round up so work never runs early.
int milliseconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

QtMainLoop::QtMainLoop(QObject* parent)
    : QObject(parent), origin_(std::chrono::steady_clock::now()) {}

bool QtMainLoop::runsGlibMainContext() const {
    // The xcb and offscreen platforms' dispatchers derive from it; on the main thread it
    // iterates the default context.
    const auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

void QtMainLoop::post(Work work) {
    QMetaObject::invokeMethod(
        this, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtMainLoop::onLoopThread(Work setUp) {
    if (isMainThread())
        setUp();
    else
        post(std::move(setUp));
}

TimerHandle QtMainLoop::after(double delay, Work work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    const int ms = milliseconds(delay);
    onLoopThread([this, ms, cancelled, work = std::move(work)] {
        if (cancelled->load())
            return;
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        oneShots_.emplace(timer, cancelled);
        connect(timer, &QTimer::timeout, this, [this, timer, cancelled, work] {
            oneShots_.erase(timer);
            timer->deleteLater();
            if (!cancelled->load())
                work();
        });
        timer->start(ms);
    });
    return TimerHandle(cancelled);
}

TimerHandle QtMainLoop::every(double interval, Work work) {
    if (!(interval > 0) || !std::isfinite(interval))
        throw WayruneError::invalidInput("A repeating timer needs a positive interval");
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    const int ms = std::max(1, milliseconds(interval));
    onLoopThread([this, ms, cancelled, work = std::move(work)] {
        if (cancelled->load())
            return;
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [timer, cancelled, work] {
            // A cancelled timer ends at its next tick; the work never runs again.
            if (cancelled->load()) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            work();
        });
        timer->start(ms);
    });
    return TimerHandle(cancelled);
}

PendingPost QtMainLoop::expectPost() {
    auto outstanding = outstanding_;
    outstanding->fetch_add(1);
    // A null pointer with a deleter: the deleter still runs when the last copy goes.
    return PendingPost(
        std::shared_ptr<void>(nullptr, [outstanding](void*) { outstanding->fetch_sub(1); }));
}

int QtMainLoop::pendingOneShotTimers() const {
    int pending = 0;
    for (const auto& [timer, cancelled] : oneShots_)
        pending += cancelled->load() ? 0 : 1;
    return pending;
}

bool QtMainLoop::isMainThread() const {
    return QThread::currentThread() == thread();
}

double QtMainLoop::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace wayrune
