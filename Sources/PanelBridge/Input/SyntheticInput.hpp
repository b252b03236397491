#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PanelBridge/Driver/AXGeometry.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Input/CancelKeyTracker.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

class PanelAXDriver;

// Most UTF-16 units one typed-text event carries.
inline constexpr std::size_t unicodeChunkUnits = 16;

// `units` cut into consecutive chunks of at most `maxUnits` units. A chunk that is not the
// last one never ends with a high surrogate: it ends one unit earlier, so a surrogate pair
// is never split across two events. `maxUnits` below 2 is treated as 2.
std::vector<std::u16string> unicodeChunks(std::u16string_view units,
                                          std::size_t maxUnits = unicodeChunkUnits);

// Seconds after a left click within which it may explain a dialog's disappearance.
inline constexpr double recentClickWindow = 0.6;

// Whether the last left click counts as recent: it ended after the moment of interest
// (`secondsSinceMouseUp` at most `secondsSinceStart`) and at most `window` ago,
// and no key was pressed after it. A key age that is not a finite number of at least 0 is
// unknown and does not disqualify the click; a click age that is not a number of at least
// 0 never counts.
bool clickIsRecent(double secondsSinceMouseUp, double secondsSinceStart, double secondsSinceKeyDown,
                   double window = recentClickWindow);

// The bridge's hands: key presses, typed text and the Go-to-Folder path, and what the
// user did with keyboard and mouse around a dialog's disappearance. Portable rules over
// the driver's input primitives, so every driver (the system one and the tests') behaves
// alike. A key is only ever posted while the dialog's own process or its host is
// frontmost and the calling task has not been cancelled. Main thread only.
class SyntheticInput {
public:
    // The driver and the loop must outlive this object. `clock` gives the dates the
    // cancel-key tracker compares (seconds since 1970).
    SyntheticInput(PanelAXDriver& driver, MainLoop& loop, const WallClock& clock);
    ~SyntheticInput();
    SyntheticInput(const SyntheticInput&) = delete;
    SyntheticInput& operator=(const SyntheticInput&) = delete;

    // Presses and releases one key with the asked modifiers in the dialog's process.
    // Posts nothing and returns false when no application or a third one is frontmost
    // (the host's process is accepted when given), when `token` is cancelled, or when the
    // events cannot be made. A plain Escape is remembered as the system's own, so the
    // cancel-key tracker does not take it for the user's.
    bool postKey(std::uint16_t keyCode, bool command, bool shift, std::int32_t toPID,
                 std::optional<std::int32_t> hostPID, const CancelToken& token = {});

    // Types `text` (UTF-8) as Unicode key events of at most 16 UTF-16 units each. A chunk
    // whose events cannot be made is skipped. The caller checks the front application.
    void postUnicodeString(std::string_view text);

    // Writes `path` into the Go-to-Folder field: clears the field, types the path and
    // reads it back; when the field does not show it, selects all, deletes and types
    // again. Before every step that sends input the field must still be the focused
    // element of the dialog's process (or the host's) with that process in front and the
    // task not cancelled; otherwise it stops at once with false. True when the field's
    // text, normalised as a folder path, equals the normalised path.
    Task<bool> injectGoToPath(std::string path, AXNodeRef field, std::int32_t pid,
                              std::optional<std::int32_t> hostPID, CancelToken token = {});

    // The pointer location when a left click ended after `since` and at most 0.6 s ago
    // with no key pressed after it; nothing otherwise or when the pointer is unreadable.
    std::optional<AXPoint> recentClick(double since, double window = recentClickWindow);

    // Whether the user cancelled by key since `since`: Escape held right now, or a
    // cancel key the tracker recorded (see `CancelKeyTracker::wasCancelled`).
    bool wasCancelledByKey(double since);
    // When the user confirmed by key (Return or Enter) since `since`, at most `window`
    // ago and with no cancel key after it; nothing otherwise.
    std::optional<double> confirmedByKeyAt(double since,
                                           double window = CancelKeyTracker::cancelWindow);

    // Pauses the calling task for `seconds` on the loop. A cancellation ends the pause
    // early and is not an error; zero or a negative duration only yields once.
    Task<void> sleep(double seconds, CancelToken token = {});

    // Starts recording the user's cancel and confirm keys (once; the bridge calls it
    // whenever it starts observing a process) and, on stop, forgets them again.
    void installKeyMonitorsIfNeeded();
    void removeKeyMonitors();

private:
    bool isFrontmost(std::int32_t pid, std::optional<std::int32_t> hostPID);
    bool ownsField(const AXNodeRef& field, std::int32_t pid, std::optional<std::int32_t> hostPID,
                   const CancelToken& token);
    bool fieldHolds(const AXNodeRef& field, const std::string& normalizedPath);

    PanelAXDriver& driver_;
    MainLoop& loop_;
    const WallClock& clock_;
    std::shared_ptr<CancelKeyTracker> tracker_;
};

}  // namespace wayrune
