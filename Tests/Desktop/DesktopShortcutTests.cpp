// The bar's global shortcut on a real X server: while the monitor is installed,
// Alt+Super+1 typed through XTest reaches it as ⌥⌘ with the key code of the digit 1;
// once its token is gone the keys are released. Deadlines, not sleeps, bound the waits.
#include <gtest/gtest.h>

#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <string>

// Xlib's macros collide with Qt's names: last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace wayrune {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "DesktopShortcutTests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);  // never destroyed, as in the app
    return *app;
}

void typeAltSuperOne(Display* display) {
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode super = XKeysymToKeycode(display, XK_Super_L);
    const KeyCode one = XKeysymToKeycode(display, XK_1);
    for (const auto& [code, down] : {std::pair{alt, True},
                                     {super, True},
                                     {one, True},
                                     {one, False},
                                     {super, False},
                                     {alt, False}}) {
        XTestFakeKeyEvent(display, code, down, 0);
    }
    XFlush(display);
}

// Runs Qt's events until `done` or the deadline.
template <class Done>
void runEventsUntil(Done done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        application().processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(DesktopShortcuts, AltSuperOneReachesTheGlobalMonitorOnlyWhileItIsInstalled) {
    application();
    QtHUDKeyMonitors keys;
    ASSERT_TRUE(keys.hasGlobalMonitor()) << "needs the X11 session of scripts/desktop-test.sh";
    std::vector<HUDKeyEvent> seen;
    auto token = keys.addGlobalKeyDownMonitor([&](const HUDKeyEvent& e) { seen.push_back(e); });
    ASSERT_NE(token, nullptr);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);

    typeAltSuperOne(display);
    runEventsUntil([&] { return !seen.empty(); }, 5000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].keyCode, 18);
    EXPECT_TRUE(seen[0].modifiers.option);
    EXPECT_TRUE(seen[0].modifiers.command);
    EXPECT_FALSE(seen[0].modifiers.shift || seen[0].modifiers.control);

    token.reset();
    typeAltSuperOne(display);
    runEventsUntil([] { return false; }, 500);
    EXPECT_EQ(seen.size(), 1u);
    XCloseDisplay(display);
}

// Switches the session's keyboard to a layout for the life of the guard.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& layout)
        : switched_(std::system(("setxkbmap " + layout).c_str()) == 0) {}
    ~KeyboardLayout() {
        if (switched_) {
            EXPECT_EQ(std::system("setxkbmap us"), 0);
        }
    }
    bool switched() const { return switched_; }

private:
    bool switched_;
};

TEST(DesktopShortcuts, OnAFrenchLayoutTheKeyInThePlaceOfOneIsTheShortcut) {
    application();
    QtHUDKeyMonitors keys;
    ASSERT_TRUE(keys.hasGlobalMonitor()) << "needs the X11 session of scripts/desktop-test.sh";
    const KeyboardLayout french("fr");
    ASSERT_TRUE(french.switched()) << "setxkbmap fr failed";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Unshifted, the key of 1 types "&" on this layout.
    const KeyCode placeOfOne = XKeysymToKeycode(display, XK_ampersand);
    ASSERT_NE(placeOfOne, 0);
    std::vector<HUDKeyEvent> seen;
    auto token = keys.addGlobalKeyDownMonitor([&](const HUDKeyEvent& e) { seen.push_back(e); });
    ASSERT_NE(token, nullptr);

    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode super = XKeysymToKeycode(display, XK_Super_L);
    for (const auto& [code, down] : {std::pair{alt, True},
                                     {super, True},
                                     {placeOfOne, True},
                                     {placeOfOne, False},
                                     {super, False},
                                     {alt, False}}) {
        XTestFakeKeyEvent(display, code, down, 0);
    }
    XFlush(display);
    runEventsUntil([&] { return !seen.empty(); }, 5000);
    ASSERT_EQ(seen.size(), 1u) << "Alt+Super+& did not reach the monitor";
    EXPECT_EQ(seen[0].keyCode, 18);
    EXPECT_TRUE(seen[0].modifiers.option && seen[0].modifiers.command);
    token.reset();
    XCloseDisplay(display);
}

}  // namespace
}  // namespace wayrune
