#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace wayrune {

// When the user last typed in each process, and the windows of time in which the bridge's
// own synthetic input must not be taken for the user's typing. A plain value owned by the
// bridge and used on the main thread. Times are seconds since 1970.
struct TypingGuard {
    // A time before every real one: the start and end of a suppression never opened.
    static constexpr double distantPast = -62135596800.0;
    // How many synthetic key times are kept.
    static constexpr std::size_t maxSyntheticKeys = 16;

    std::map<std::int32_t, double> textActivity;
    // Number of suppression windows currently open (jumps in progress).
    std::int64_t activeSuppressionCount = 0;
    double suppressedFrom = distantPast;
    double suppressedUntil = distantPast;
    // The newest synthetic key presses, oldest first.
    std::vector<double> syntheticKeys;
    // How close the user's last key press must be to a synthetic one to be taken for it.
    double syntheticTolerance = 0.35;

    // Whether `t` lies in the suppression: at or after its start, and the window is still
    // open or `t` is at or before its end.
    bool isSuppressed(double t) const;

    // Opens a suppression window at `now`. Overlapping windows share the start of the
    // first one and stay open until the last has ended.
    void beginSuppression(double now);
    // Closes one window; the last one to close ends the suppression at `until` (never
    // before its start).
    void endSuppression(double until);

    // A text change seen in a field of `pid` at `at`; ignored inside the suppression.
    void recordTextActivity(std::int32_t pid, double at);
    // A key the bridge itself posted.
    void recordSyntheticKey(double at);
    // Whether a synthetic key was posted within `syntheticTolerance` of `t`.
    bool isNearSyntheticKey(double t) const;

    // Back to the start values, keeping `syntheticTolerance` (the bridge's stop).
    void reset();

    bool operator==(const TypingGuard&) const = default;
};

}  // namespace wayrune
