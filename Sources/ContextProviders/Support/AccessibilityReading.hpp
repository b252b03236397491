#pragma once

#include <cstdint>
#include <vector>

#include "ContextProviders/Support/AXNode.hpp"

namespace wayrune {

// How a context provider asks for the windows of a process. Every call is synchronous and
// may block for up to the reader's messaging time-out per platform request; callers run
// it on the capture's worker thread, never on the main loop.
class AccessibilityReading {
public:
    virtual ~AccessibilityReading() = default;

    // Whether this process may read other applications through Accessibility; without it
    // every query below answers nothing. Never prompts.
    virtual bool isProcessTrusted() const = 0;
    // The process's document window (focused, else main, else the best listed window),
    // never a dialog, sheet or menu; nothing without trust or a positive `pid`.
    virtual AXNodePtr focusedWindow(std::int32_t pid) const = 0;
    // Up to eight qualifying windows of the process, without duplicates, in a fixed order
    // (focused, main, then the first listed ones); empty without trust.
    virtual std::vector<AXNodePtr> candidateWindows(std::int32_t pid) const = 0;

    // The window a provider treats as the host window: the focused window, unless it is
    // missing, a non-window or a dialog or sheet. Nothing without trust.
    AXNodePtr hostWindow(std::int32_t pid) const;
};

}  // namespace wayrune
