#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wayrune {

// One xcb connection to the session's X server, opened for a single capture and closed
// with it, with the few window queries a capture makes. Every query answers nothing when
// the window has gone meanwhile.
class X11CaptureConnection {
public:
    // Connects to $DISPLAY; `isOpen` is false without one, on Wayland, or when the server
    // does not answer.
    X11CaptureConnection();
    ~X11CaptureConnection();
    X11CaptureConnection(const X11CaptureConnection&) = delete;
    X11CaptureConnection& operator=(const X11CaptureConnection&) = delete;

    // Whether this is an X11 session with a display (Wayland's XWayland does not count).
    static bool isX11Session();

    bool isOpen() const { return connection != nullptr; }
    xcb_connection_t* raw() const { return connection; }
    const xcb_screen_t& screen() const { return *screenInfo; }

    xcb_atom_t atom(const char* name) const;
    // A property of 32-bit items (windows, atoms, cardinals).
    std::vector<std::uint32_t> numbers(xcb_window_t window, xcb_atom_t property) const;
    std::optional<std::string> text(xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) const;

    struct Placement {
        int x = 0;  // the window's origin on the screen
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Placement> placement(xcb_window_t window) const;
    bool isViewable(xcb_window_t window) const;

    // The bits per pixel of images of `depth`, and the visual's colour masks.
    struct PixelFormat {
        int bitsPerPixel = 0;
        int scanlinePad = 32;
        bool leastSignificantFirst = true;
        std::uint32_t red = 0;
        std::uint32_t green = 0;
        std::uint32_t blue = 0;
    };
    std::optional<PixelFormat> pixelFormat(std::uint8_t depth, xcb_visualid_t visual) const;

    template <class Reply>
    using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
    template <class Reply>
    static Owned<Reply> own(Reply* reply) {
        return Owned<Reply>(reply, &std::free);
    }

private:
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screenInfo = nullptr;
};

}  // namespace wayrune
