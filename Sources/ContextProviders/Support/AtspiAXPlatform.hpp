#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "ContextProviders/Support/AXPlatform.hpp"
#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"

namespace wayrune {

// The Accessibility interface of the context providers over the accessibility bus, in the
// vocabulary the dialog bridge reads (`AtspiAXTree`). An application is the bus
// application of a process; its "AXFocusedWindow" is its active window and its
// "AXMainWindow" the frame a dialog of the process is transient for, else the last frame
// that was active before a dialog took the focus, so the providers read the document
// window behind an Open or Save dialog.
//
// The providers call from the worker while libatspi is not thread-safe: every request is
// run on the thread that owns the bus (`runOnBusThread` runs a piece of work there and
// returns when it has run). An element's messaging time-out becomes the bus's request
// time-out for its requests. Without a bus (`tree` null) the process is not trusted and
// no elements are made, as before, and nothing waits.
class AtspiAXPlatform final : public AXPlatform {
public:
    struct Seams {
        // Null without a bus.
        AtspiAXTree* tree = nullptr;
        // Runs the work on the bus's thread and returns once it ran; false when it could
        // not be run (the loop is gone), so the request gives nothing.
        std::function<bool(const std::function<void()>&)> runOnBusThread;
        // The trust of the desktop (the bus reachable and enabled); runs on the bus thread.
        // A question to the bus's launcher, so its answer stands for `trustReuse`: the
        // providers ask at every step of a capture, the user changes it seldom.
        std::function<bool()> trusted;
        // The monotonic clock the trust's answer is timed by.
        std::function<std::chrono::steady_clock::time_point()> now = [] {
            return std::chrono::steady_clock::now();
        };
        // Sets the bus's request time-out (`atspi_set_timeout`); runs on the bus thread.
        std::function<void(int milliseconds)> setRequestTimeout;
        // `_NET_WM_NAME` of the active window when it belongs to the process, for frames
        // that have no name on the bus; runs on the bus thread.
        std::function<std::optional<std::string>(std::int32_t pid)> activeWindowName;
        // `_NET_WM_NAME` of the process's window that its dialog is transient for (the
        // active dialog's, else the only one's), so the document behind a dialog is the
        // dialog's own parent, also in an application with several windows; runs on the
        // bus thread.
        std::function<std::optional<std::string>(std::int32_t pid)> dialogParentName;
        // The time-out the bus's other users rely on, restored after each request.
        int defaultTimeoutMilliseconds = 250;
    };

    // How long an answer of `Seams::trusted` stands.
    static constexpr std::chrono::milliseconds trustReuse{1000};

    explicit AtspiAXPlatform(Seams seams);

    bool isProcessTrusted() const override;
    AXPlatformElementPtr applicationElement(std::int32_t pid) const override;

    // Learns the last active frame of each process from "window:activate"; called on the
    // bus thread for every event of the bus.
    void noteEvent(const AtspiEvent& event);

    // The shared state of the platform and its elements.
    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace wayrune
