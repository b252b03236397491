#include "ContextProviders/Support/WithTimeout.hpp"

#include <chrono>
#include <condition_variable>

namespace wayrune {

void SystemDeadlineWaiter::wait(double seconds, const CancelToken& token) const {
    if (std::isnan(seconds) || seconds <= 0)
        return;
    std::mutex mutex;
    std::condition_variable woken;
    bool cancelled = false;
    const CancelRegistration registration = token.onCancel([&] {
        {
            std::lock_guard guard(mutex);
            cancelled = true;
        }
        woken.notify_all();
    });
    std::unique_lock lock(mutex);
    const auto limit = std::chrono::duration<double>(std::min(seconds, 1.0e6));
    woken.wait_for(lock, limit, [&] { return cancelled; });
}

std::shared_ptr<const DeadlineWaiter> systemDeadlineWaiter() {
    static const auto waiter = std::make_shared<const SystemDeadlineWaiter>();
    return waiter;
}

}  // namespace wayrune
