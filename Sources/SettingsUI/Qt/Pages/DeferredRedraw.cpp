#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"

#include <utility>

#include <QMetaObject>
#include <QWidget>

namespace wayrune {

DeferredRedraw::DeferredRedraw(QWidget& page, std::function<void()> redraw)
    : page_(page), redraw_(std::move(redraw)) {}

void DeferredRedraw::schedule() {
    if (std::exchange(pending_, true)) {
        return;
    }
    // Queued on the page itself, so the call is dropped if the page goes first.
    QMetaObject::invokeMethod(
        &page_,
        [this] {
            pending_ = false;
            if (!page_.isVisible()) {
                staleWhileHidden_ = true;
                return;
            }
            redraw_();
        },
        Qt::QueuedConnection);
}

void DeferredRedraw::pageShown() {
    if (std::exchange(staleWhileHidden_, false)) {
        schedule();
    }
}

}  // namespace wayrune
