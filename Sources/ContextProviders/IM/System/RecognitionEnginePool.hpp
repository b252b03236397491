#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace wayrune {

// Recognition engines that take long to load, one per key (the models it reads), lent to
// one thread at a time. A thread that asks while the key's engine is being loaded or is
// lent out waits for it rather than loading a second one: the warm-up is still loading
// when a dialog opens right after the messenger came to the front, and a second load
// beside it would double the work (and the memory) the capture then waits for. Reading
// a strip takes a fraction of what loading takes, so waiting for a lent engine is short.
template <class Key, class Engine>
class RecognitionEnginePool {
public:
    using Loaded = std::pair<std::unique_ptr<Engine>, std::optional<std::string>>;
    // An engine for the key, or nothing and why.
    using Loader = std::function<Loaded(const Key&)>;

    explicit RecognitionEnginePool(Loader load) : load_(std::move(load)) {}

    // The key's engine, loaded on first use, once no other thread holds it; nothing with
    // the loader's error when it cannot be loaded (the next caller tries again).
    Loaded take(const Key& key) {
        std::unique_lock guard(lock_);
        free_.wait(guard, [&] { return !out_.contains(key); });
        out_.insert(key);
        if (const auto found = idle_.find(key); found != idle_.end()) {
            auto engine = std::move(found->second);
            idle_.erase(found);
            return {std::move(engine), std::nullopt};
        }
        guard.unlock();
        Loaded loaded{nullptr, std::nullopt};
        try {
            loaded = load_(key);
        } catch (...) {
            giveUp(key);
            throw;
        }
        if (!loaded.first) {
            giveUp(key);
        }
        return loaded;
    }

    // Returns the key's engine for the next caller.
    void giveBack(const Key& key, std::unique_ptr<Engine> engine) {
        {
            std::lock_guard guard(lock_);
            out_.erase(key);
            if (engine) {
                idle_[key] = std::move(engine);
            }
        }
        free_.notify_all();
    }

private:
    void giveUp(const Key& key) { giveBack(key, nullptr); }

    Loader load_;
    std::mutex lock_;
    std::condition_variable free_;
    std::set<Key> out_;  // keys whose engine is being loaded or is lent out
    std::map<Key, std::unique_ptr<Engine>> idle_;
};

}  // namespace wayrune
