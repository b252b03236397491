#pragma once

#include <cstdint>
#include <mutex>

#include "WayruneCore/KeyValueStore.hpp"

namespace wayrune {

// The two persistent jump counters shown in the settings. Values below 1 read as 0.
// Safe from any thread: every read-modify-write holds the lock.
class WayruneUsageMetrics {
public:
    static constexpr const char* autoJumpCountKey = "com.wayrune.app.metrics.autoJumpCount.v1";
    static constexpr const char* manualJumpCountKey = "com.wayrune.app.metrics.manualJumpCount.v1";

    explicit WayruneUsageMetrics(KeyValueStore& userDefaults) : defaults_(userDefaults) {}

    std::int64_t autoJumpCount() const;
    std::int64_t manualJumpCount() const;
    // The sum of both counters, read together; saturates at the largest 64-bit value.
    std::int64_t totalSavedJumps() const;

    // Each adds one to its counter and returns the new value. A counter already at the
    // largest 64-bit value stays there instead of overflowing.
    std::int64_t recordAutoJump();
    std::int64_t recordManualJump();

private:
    std::int64_t read(const char* key) const;
    std::int64_t record(const char* key);

    KeyValueStore& defaults_;
    mutable std::mutex lock_;
};

}  // namespace wayrune
