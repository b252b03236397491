#include "WayruneCore/WayruneUsageMetrics.hpp"

#include <limits>

namespace wayrune {

namespace {

constexpr auto kMaximum = std::numeric_limits<std::int64_t>::max();

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return a > kMaximum - b ? kMaximum : a + b;
}

}  // namespace

std::int64_t WayruneUsageMetrics::read(const char* key) const {
    const auto value = defaults_.integer(key);
    return value < 1 ? 0 : value;
}

std::int64_t WayruneUsageMetrics::autoJumpCount() const {
    std::lock_guard lock(lock_);
    return read(autoJumpCountKey);
}

std::int64_t WayruneUsageMetrics::manualJumpCount() const {
    std::lock_guard lock(lock_);
    return read(manualJumpCountKey);
}

std::int64_t WayruneUsageMetrics::totalSavedJumps() const {
    std::lock_guard lock(lock_);
    return saturatingAdd(read(autoJumpCountKey), read(manualJumpCountKey));
}

std::int64_t WayruneUsageMetrics::record(const char* key) {
    std::lock_guard lock(lock_);
    const auto next = saturatingAdd(read(key), 1);
    defaults_.setValue(key, next);
    return next;
}

std::int64_t WayruneUsageMetrics::recordAutoJump() {
    return record(autoJumpCountKey);
}

std::int64_t WayruneUsageMetrics::recordManualJump() {
    return record(manualJumpCountKey);
}

}  // namespace wayrune
