#include "ContextProviders/Support/BusThread.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace wayrune {

namespace {

// One handed-over piece of work, shared by the caller and the loop.
struct Handover {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    bool abandoned = false;
};

}  // namespace

std::function<bool(const std::function<void()>&)> BusThread::onLoop(MainLoop& loop,
                                                                    double deadlineSeconds) {
    return [&loop, deadlineSeconds](const std::function<void()>& work) {
        if (loop.isMainThread()) {
            work();
            return true;
        }
        auto handover = std::make_shared<Handover>();
        loop.post([handover, &work] {
            {
                std::lock_guard guard(handover->lock);
                if (handover->abandoned)
                    return;  // the caller gave up: `work` may be gone
                handover->started = true;
            }
            handover->changed.notify_all();
            work();
            std::lock_guard guard(handover->lock);
            handover->finished = true;
            handover->changed.notify_all();
        });
        std::unique_lock guard(handover->lock);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
        if (!handover->changed.wait_until(guard, deadline, [&] { return handover->started; })) {
            handover->abandoned = true;
            return false;
        }
        handover->changed.wait(guard, [&] { return handover->finished; });
        return true;
    };
}

}  // namespace wayrune
