#pragma once

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace wayrune::desktoptest {

// Top-level windows of the test's own carrying what any X client may write into its
// windows' properties: another process's number or none at all, any bytes as an
// application id, any window as the one it is transient for. Kept apart from the tests:
// Xlib's macros clash with GoogleTest.
class ForeignWindows {
public:
    struct Properties {
        std::optional<unsigned long> pid;             // _NET_WM_PID
        std::optional<std::string> gtkApplicationID;  // _GTK_APPLICATION_ID, as bytes
        std::string windowClass = "wayrune-foreign";  // WM_CLASS, instance and class
    };

    ForeignWindows();
    ~ForeignWindows();
    ForeignWindows(const ForeignWindows&) = delete;
    ForeignWindows& operator=(const ForeignWindows&) = delete;

    bool isOpen() const { return display != nullptr; }
    // A new window, not shown yet; 0 without a display.
    unsigned long create(const Properties& properties);
    void setTransientFor(unsigned long window, unsigned long parent);
    void show(unsigned long window);
    // Asks the window manager to activate the window, as a pager would.
    void activate(unsigned long window);
    // Whether the window manager lists the window among its clients.
    bool isManaged(unsigned long window);
    std::optional<unsigned long> activeWindow();
    const std::vector<unsigned long>& created() const { return windows; }

private:
    _XDisplay* display = nullptr;
    std::vector<unsigned long> windows;
};

}  // namespace wayrune::desktoptest
