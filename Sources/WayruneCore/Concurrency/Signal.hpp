#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace wayrune {

// Keeps a callback connected to a `Signal`; dropping it disconnects. It may outlive the
// signal.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : disconnect_(std::exchange(other.disconnect_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto disconnect = std::exchange(disconnect_, {})) {
            disconnect();
        }
    }

private:
    std::function<void()> disconnect_;
};

// Tells subscribers that something happened, in the order they subscribed, on the thread
// that emits. A subscriber may subscribe or disconnect (itself or others) from inside its
// callback: one disconnected during an emission is not called from then on; one added
// during an emission hears the next one. Subscribing and disconnecting are safe from any
// thread; emit from one thread (models emit on the main thread).
template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(const Args&...)>;

    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(Callback callback) {
        auto slot = std::make_shared<Slot>(Slot{std::move(callback), true});
        {
            std::lock_guard lock(slots_->mutex);
            slots_->list.push_back(slot);
        }
        return Subscription(
            [weakSlots = std::weak_ptr<Slots>(slots_), weakSlot = std::weak_ptr<Slot>(slot)] {
                auto slots = weakSlots.lock();
                auto slot = weakSlot.lock();
                if (!slots || !slot) {
                    return;
                }
                std::lock_guard lock(slots->mutex);
                slot->connected = false;
                std::erase(slots->list, slot);
            });
    }

    void emit(const Args&... args) const {
        std::vector<std::shared_ptr<Slot>> snapshot;
        {
            std::lock_guard lock(slots_->mutex);
            snapshot = slots_->list;
        }
        for (const auto& slot : snapshot) {
            if (isConnected(*slot)) {
                slot->callback(args...);
            }
        }
    }

    std::size_t subscriberCount() const {
        std::lock_guard lock(slots_->mutex);
        return slots_->list.size();
    }

private:
    struct Slot {
        Callback callback;
        bool connected;
    };
    struct Slots {
        std::mutex mutex;
        std::vector<std::shared_ptr<Slot>> list;
    };

    bool isConnected(const Slot& slot) const {
        std::lock_guard lock(slots_->mutex);
        return slot.connected;
    }

    std::shared_ptr<Slots> slots_;
};

// A published value: every assignment notifies the subscribers with the new value, even
// when it equals the old one (a model that republishes its state expects a redraw).
template <typename T>
class Published {
public:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}

    const T& get() const noexcept { return value_; }
    const T& operator*() const noexcept { return value_; }
    const T* operator->() const noexcept { return &value_; }

    void set(T value) {
        value_ = std::move(value);
        changed_.emit(value_);
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    // Like `set`, and hands back the value it replaced, for a caller that frees a large
    // one elsewhere.
    T exchange(T value) {
        T previous = std::exchange(value_, std::move(value));
        changed_.emit(value_);
        return previous;
    }

    // Hears each later assignment (not the current value).
    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> callback) {
        return changed_.subscribe(std::move(callback));
    }

private:
    T value_{};
    Signal<T> changed_;
};

}  // namespace wayrune
