#include "PanelBridge/BridgeCleanupBox.hpp"

#include <utility>
#include <vector>

namespace wayrune {

BridgeCleanupBox::~BridgeCleanupBox() {
    invalidateAll();
}

bool BridgeCleanupBox::hasDebounceTimer() const {
    const std::lock_guard guard(lock);
    return debounceTimer.has_value();
}

void BridgeCleanupBox::setDebounceTimer(TimerHandle timer) {
    std::optional<TimerHandle> previous;
    {
        const std::lock_guard guard(lock);
        previous = std::exchange(debounceTimer, std::move(timer));
    }
    if (previous)
        previous->cancel();
}

std::optional<TimerHandle> BridgeCleanupBox::takeDebounceTimer() {
    const std::lock_guard guard(lock);
    return std::exchange(debounceTimer, std::nullopt);
}

void BridgeCleanupBox::setPollTimer(TimerHandle timer) {
    std::optional<TimerHandle> previous;
    {
        const std::lock_guard guard(lock);
        previous = std::exchange(pollTimer, std::move(timer));
    }
    if (previous)
        previous->cancel();
}

void BridgeCleanupBox::cancelPollTimer() {
    std::optional<TimerHandle> previous;
    {
        const std::lock_guard guard(lock);
        previous = std::exchange(pollTimer, std::nullopt);
    }
    if (previous)
        previous->cancel();
}

bool BridgeCleanupBox::hasPollTimer() const {
    const std::lock_guard guard(lock);
    return pollTimer.has_value();
}

void BridgeCleanupBox::setDismissalTask(const Uuid& panelID, DismissalTask task) {
    std::optional<DismissalTask> previous;
    {
        const std::lock_guard guard(lock);
        const auto found = dismissalTasks.find(panelID);
        if (found != dismissalTasks.end()) {
            previous = std::move(found->second);
            found->second = std::move(task);
        } else {
            dismissalTasks.emplace(panelID, std::move(task));
        }
    }
    if (previous)
        previous->cancel.cancel();
}

std::optional<BridgeCleanupBox::DismissalTask> BridgeCleanupBox::takeDismissalTask(
    const Uuid& panelID) {
    const std::lock_guard guard(lock);
    const auto found = dismissalTasks.find(panelID);
    if (found == dismissalTasks.end())
        return std::nullopt;
    auto task = std::move(found->second);
    dismissalTasks.erase(found);
    return task;
}

void BridgeCleanupBox::removeDismissalTask(const Uuid& panelID, std::uint64_t serial) {
    const std::lock_guard guard(lock);
    const auto found = dismissalTasks.find(panelID);
    if (found != dismissalTasks.end() && found->second.serial == serial)
        dismissalTasks.erase(found);
}

std::size_t BridgeCleanupBox::dismissalTaskCount() const {
    const std::lock_guard guard(lock);
    return dismissalTasks.size();
}

void BridgeCleanupBox::invalidateAll() {
    std::vector<TimerHandle> timers;
    std::vector<DismissalTask> tasks;
    {
        const std::lock_guard guard(lock);
        if (debounceTimer)
            timers.push_back(std::move(*debounceTimer));
        if (pollTimer)
            timers.push_back(std::move(*pollTimer));
        debounceTimer.reset();
        pollTimer.reset();
        for (auto& [id, task] : dismissalTasks)
            tasks.push_back(std::move(task));
        dismissalTasks.clear();
    }
    for (auto& task : tasks)
        task.cancel.cancel();
    // Cancelling a loop timer is safe from any thread, so nothing has to be carried over
    // to the main thread for it.
    for (const auto& timer : timers)
        timer.cancel();
}

}  // namespace wayrune
