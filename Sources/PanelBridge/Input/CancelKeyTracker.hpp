#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace wayrune {

// The platform's key-down monitors, as the cancel-key tracker needs them.
class KeyDownMonitoring {
public:
    using Token = std::shared_ptr<void>;
    // Called for every key-down with its key code, its modifier flags and the time of the
    // event (seconds since 1970).
    using KeyHandler = std::function<void(std::uint16_t keyCode, std::uint64_t flags, double at)>;

    virtual ~KeyDownMonitoring() = default;

    // Whether monitors may be installed from the calling thread (the main thread only).
    virtual bool canInstallHere() const = 0;
    // Adds one global and one local key-down monitor, both calling `handler`; the local
    // one passes the event on unchanged. Returns their tokens; empty when the platform
    // offers no key monitors (nothing is then recorded).
    virtual std::vector<Token> addKeyDownMonitors(KeyHandler handler) = 0;
    // Removes monitors added before. May be called from any thread; the implementation
    // removes them on the main thread.
    virtual void removeMonitors(std::vector<Token> tokens) = 0;
};

// Remembers the user's cancel keys (Escape, Command-Period) and confirm keys (Return,
// Enter), so that a dialog's disappearance can be told apart as cancelled or confirmed.
// Safe to use from any thread. Create it with std::make_shared: the monitors hold it
// weakly.
class CancelKeyTracker : public std::enable_shared_from_this<CancelKeyTracker> {
public:
    // Seconds within which a cancel key still explains a dialog's disappearance.
    static constexpr double cancelWindow = 1.5;
    // Seconds around a synthetic Escape within which a recorded Escape is taken for it.
    static constexpr double syntheticTolerance = 0.35;

    explicit CancelKeyTracker(std::shared_ptr<KeyDownMonitoring> monitoring);
    ~CancelKeyTracker();
    CancelKeyTracker(const CancelKeyTracker&) = delete;
    CancelKeyTracker& operator=(const CancelKeyTracker&) = delete;

    // Installs the monitors unless they are installed already; does nothing off the
    // main thread. When two installations race, the loser removes its own monitors.
    void installIfNeeded();
    // Removes the monitors and forgets every recorded time.
    void removeAll();
    bool hasMonitors() const;

    // What a monitor does with a user's key-down: Escape without modifiers or
    // Command-Period without other modifiers records a cancel; Return or keypad Enter
    // with any modifiers records a confirm; other keys are ignored.
    void noteUserKeyDown(std::uint16_t keyCode, std::uint64_t flags, double at);
    // A plain Escape posted by the system itself.
    void noteSyntheticCancel(double at);

    // Whether the user cancelled by key since `since`: a cancel key at or after `since`,
    // at most `cancelWindow` before `now`, not the echo of a synthetic Escape, and not
    // overridden by a later confirm key.
    bool wasCancelled(double since, double now) const;
    // When the user last confirmed by key, if at or after `since`, at most `window` before
    // `now` and not overridden by a later cancel key; nothing otherwise.
    std::optional<double> confirmedAt(double since, double now, double window = cancelWindow) const;

private:
    std::shared_ptr<KeyDownMonitoring> monitoring_;
    mutable std::mutex lock_;
    std::vector<KeyDownMonitoring::Token> tokens_;
    std::optional<double> lastCancelAt_;
    std::optional<double> lastConfirmAt_;
    std::optional<double> lastSyntheticCancelAt_;
};

}  // namespace wayrune
