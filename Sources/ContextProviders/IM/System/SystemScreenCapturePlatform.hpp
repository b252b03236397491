#pragma once

#include <optional>
#include <vector>

#include "ContextProviders/IM/ScreenCapturePlatform.hpp"

namespace wayrune {

// Screen capture on the X11 desktop. Every call opens a display connection of its own,
// so captures on any thread never share Xlib state with each other or with the rest of
// the application; a call costs about a millisecond more for it, against the hundreds a
// recognition takes.
//
// The windows are the window manager's clients (`_NET_CLIENT_LIST_STACKING`), front to
// back, that are mapped and not minimised, with their owner (`_NET_WM_PID`), title
// (`_NET_WM_NAME`) and client area on the screen; desktop windows are left out, and
// windows other than normal and dialog ones get layer 1. X11 coordinates are pixels, so
// a point is one pixel. A screenshot is read from the client window itself
// (`GetImage`); without a compositor, parts covered by other windows come back as
// whatever covers them. The connection is an xcb one: its errors come back per request,
// never through Xlib's process-wide error handler. Without an X11 display (or on Wayland, where
// `GetImage` sees only XWayland's own windows) every call reports nothing.
class SystemScreenCapturePlatform final : public ScreenCapturePlatform {
public:
    std::optional<std::vector<ShareableWindow>> shareableWindows() const override;
    float pointPixelScale(const ShareableWindow& window) const override;
    std::optional<OCRImage> screenshot(const ShareableWindow& window, const CaptureRect& source,
                                       int width, int height) const override;

    // `image` resampled to `width` × `height` (nearest pixel); the image itself when it
    // already has that size, nothing when either size is not positive or is beyond any
    // screen.
    static std::optional<OCRImage> resampled(OCRImage image, int width, int height);
};

}  // namespace wayrune
