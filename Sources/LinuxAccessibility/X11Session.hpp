#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wayrune {

// The X11 session: window properties of the window manager (EWMH), the pointer, the
// display, and the user's raw input. Raw input (the last key-down and left-button release
// anywhere in the session, the keys themselves) and root-window property changes are read
// on a thread of its own over a second connection and handed to `post`, which must run
// its work on the main thread. Nothing here exists on Wayland, where `open` gives nothing.
class X11Session {
public:
    using Window = unsigned long;
    // Runs work on the main thread later.
    using Post = std::function<void(std::function<void()>)>;
    // A key-down of the user: the Accessibility key code (0xFFFF for keys the bridge has
    // no code for) and the modifier flags (Control counts as Command, as on this desktop
    // it plays Command's part).
    using KeyHandler = std::function<void(std::uint16_t keyCode, std::uint64_t flags)>;
    enum class RootChange { activeWindow, clientList };
    using RootHandler = std::function<void(RootChange)>;

    // The session's display, or nothing without DISPLAY, on Wayland, or when the server
    // does not answer.
    static std::unique_ptr<X11Session> open(Post post);
    // Whether the login session is a Wayland one (XWayland does not make it X11).
    static bool isWaylandSession();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool hasXTest() const { return xtest; }
    bool hasRawInput() const { return xinput; }
    // Whether an EWMH window manager runs (it publishes _NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager();

    std::optional<Window> activeWindow();
    std::vector<Window> clientList();
    std::optional<std::int32_t> windowPID(Window window);
    // "normal", "dialog", "dock", "desktop", "utility", ...; "normal" when unset.
    std::string windowType(Window window);
    // WM_CLASS: instance and class.
    std::pair<std::string, std::string> windowClass(Window window);
    std::string gtkApplicationID(Window window);
    std::string windowName(Window window);
    std::optional<Window> transientFor(Window window);
    // The window's client area on the screen, top-left origin; nothing for a window that
    // is gone.
    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Geometry> windowGeometry(Window window);

    // Synthetic keys through XTest (false without it): `symbol` pressed and released while
    // the `modifiers` are held. A symbol the keyboard map lacks is typed through a spare
    // key code remapped to it; a symbol the map has on its shifted level gets Shift.
    bool postKey(const std::vector<unsigned long>& modifiers, unsigned long symbol);

    std::optional<std::pair<double, double>> pointerLocation();
    double displayHeight();
    bool isEscapeDown();

    // Seconds since the last key-down / left-button release of the user; NaN before any.
    double secondsSinceLastKeyDown() const;
    double secondsSinceLastMouseUp() const;
    void setKeyHandler(KeyHandler handler);
    void setRootHandler(RootHandler handler);

private:
    struct Connection;
    explicit X11Session(Post post);
    void readInput();
    // The key code typing `symbol` and whether it needs Shift; 0 when the map lacks it.
    std::pair<unsigned char, bool> keyCodeFor(unsigned long symbol);
    unsigned char remapSpareKeyCode(unsigned long symbol);

    Post post;
    std::unique_ptr<Connection> queries;  // main thread
    std::unique_ptr<Connection> input;    // the reader thread
    bool xtest = false;
    bool xinput = false;
    int xinputOpcode = 0;
    // XTest's own keyboard: its raw events are ours, not the user's.
    int xtestKeyboard = -1;
    // A key code with no symbols, borrowed for symbols outside the keyboard map (0: none
    // found yet; -1: none free).
    int spareKeyCode = 0;
    int wakeFds[2] = {-1, -1};
    std::thread reader;
    std::atomic<double> lastKeyDown{-1};
    std::atomic<double> lastMouseUp{-1};
    std::mutex handlerLock;
    std::shared_ptr<KeyHandler> keyHandler;    // guarded by handlerLock
    std::shared_ptr<RootHandler> rootHandler;  // guarded by handlerLock
};

}  // namespace wayrune
