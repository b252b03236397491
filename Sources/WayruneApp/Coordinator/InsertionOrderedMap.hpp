#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace wayrune {

// A small map that iterates in the order keys were first inserted, so that "the first
// open dialog of the frontmost application" means the same on every run. Lookups are
// linear: it holds a handful of open dialogs.
template <typename Key, typename Value>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    Value* find(const Key& key) {
        auto found = locate(key);
        return found == entries.end() ? nullptr : &found->second;
    }
    const Value* find(const Key& key) const {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& entry) { return entry.first == key; });
        return found == entries.end() ? nullptr : &found->second;
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // Replaces the value of a present key in its place; a new key goes last.
    void insertOrAssign(const Key& key, Value value) {
        if (auto* present = find(key)) {
            *present = std::move(value);
            return;
        }
        entries.emplace_back(key, std::move(value));
    }

    // The removed value, or nothing when the key was absent.
    std::optional<Value> erase(const Key& key) {
        auto found = locate(key);
        if (found == entries.end()) {
            return std::nullopt;
        }
        std::optional<Value> removed(std::move(found->second));
        entries.erase(found);
        return removed;
    }

    // Takes every entry out, leaving the map empty.
    std::vector<Entry> takeAll() { return std::exchange(entries, {}); }
    void clear() { entries.clear(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    auto locate(const Key& key) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& entry) { return entry.first == key; });
    }

    std::vector<Entry> entries;
};

}  // namespace wayrune
