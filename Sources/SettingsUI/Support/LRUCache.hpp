#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace wayrune {

// A bounded map that forgets the least recently used entry first. Eviction follows only
// the order of use, so what a lookup finds is predictable (a test can tell exactly which
// entry went). Not thread-safe: its owner serialises access.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LRUCache {
public:
    // `capacity` of at least 1.
    explicit LRUCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value under `key`, which becomes the most recently used; nothing when absent.
    std::optional<Value> get(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return std::nullopt;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second;
    }

    // Stores `value` under `key` as the most recently used, evicting the least recently
    // used entry when the cache is full.
    void put(const Key& key, Value value) {
        if (auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::move(value);
            entries_.splice(entries_.begin(), entries_, found->second);
            return;
        }
        if (entries_.size() == capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
    }

    void remove(const Key& key) {
        if (auto found = index_.find(key); found != index_.end()) {
            entries_.erase(found->second);
            index_.erase(found);
        }
    }

    bool contains(const Key& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    using Entries = std::list<std::pair<Key, Value>>;
    std::size_t capacity_;
    Entries entries_;
    std::unordered_map<Key, typename Entries::iterator, Hash> index_;
};

}  // namespace wayrune
