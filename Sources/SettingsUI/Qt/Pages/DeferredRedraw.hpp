#pragma once

#include <functional>

class QWidget;

namespace wayrune {

// Redraws a settings page once, after the event that changed what it shows. A click may
// change the store while its own button is still handling it, and a refresh publishes
// many fields at once, so a page never redraws inside the notification. A hidden page
// (one whose window is on its way out) does not read the store: it catches up when it
// is shown again.
class DeferredRedraw {
public:
    DeferredRedraw(QWidget& page, std::function<void()> redraw);

    // Asks for one redraw after the current event; further requests before it run are
    // folded into it.
    void schedule();

    // Called from the page's showEvent: runs a redraw that was skipped while hidden.
    void pageShown();

private:
    QWidget& page_;
    std::function<void()> redraw_;
    bool pending_ = false;
    bool staleWhileHidden_ = false;
};

}  // namespace wayrune
