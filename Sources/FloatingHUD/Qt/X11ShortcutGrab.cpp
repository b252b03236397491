#include "FloatingHUD/Qt/X11ShortcutGrab.hpp"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"

// Xlib defines macros (None, KeyPress, Bool) that collide with Qt's names: last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace wayrune {
namespace {

// Grabs fail asynchronously with BadAccess when another client holds the keys; that is
// not worth ending the process for, which Xlib's default handler would do.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The keys by their place: XKB names the keys of the main block's digit row AE01 to AE10
// on every layout. Without XKB names, the keys that carry the digits.
X11DigitKeys findDigitKeys(Display* display) {
    X11DigitKeys keys{};
    if (XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd)) {
        if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
            keyboard->names->keys) {
            for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
                const std::string_view name(
                    keyboard->names->keys[code].name,
                    strnlen(keyboard->names->keys[code].name, XkbKeyNameLength));
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    if (name == "AE0" + std::to_string(i + 1)) {
                        keys[i] = static_cast<unsigned int>(code);
                    }
                }
            }
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }
    const KeySym digits[] = {XK_1, XK_2, XK_3};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 0) {
            keys[i] = XKeysymToKeycode(display, digits[i]);
        }
    }
    return keys;
}

// The grab's own connection, opened at the first use and kept for the run: opening one
// at every show of the bar costs more than the rest of the show.
Display* sharedDisplay() {
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

class X11Grab final : public HUDMonitorToken {
public:
    X11Grab(Display* display, std::function<void(const HUDKeyEvent&)> handler)
        : display_(display),
          handler_(std::move(handler)),
          digitKeys_(X11ShortcutGrab::digitKeys()) {
        root_ = DefaultRootWindow(display_);
        const auto previous = XSetErrorHandler(ignoreErrors);
        for (const unsigned int key : digitKeys_) {
            const auto code = static_cast<KeyCode>(key);
            if (code == 0) {
                continue;
            }
            codes_.push_back(code);
            for (const unsigned int locks : lockCombinations()) {
                XGrabKey(display_, code, Mod1Mask | Mod4Mask | locks, root_, False, GrabModeAsync,
                         GrabModeAsync);
            }
        }
        XSync(display_, False);
        XSetErrorHandler(previous);
        notifier_ =
            std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { drain(); });
    }

    ~X11Grab() override {
        notifier_.reset();
        const auto previous = XSetErrorHandler(ignoreErrors);
        for (const KeyCode code : codes_) {
            for (const unsigned int locks : lockCombinations()) {
                XUngrabKey(display_, code, Mod1Mask | Mod4Mask | locks, root_);
            }
        }
        XSync(display_, False);
        XSetErrorHandler(previous);
    }

private:
    static std::vector<unsigned int> lockCombinations() {
        // Caps Lock (Lock) and Num Lock (usually Mod2) must not stop the shortcut.
        return {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    }

    void drain() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != KeyPress) {
                continue;
            }
            const KeySym symbol =
                XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.xkey.keycode), 0, 0);
            handler_(hudKeyEventFromX11(event.xkey.keycode, symbol, event.xkey.state, digitKeys_));
        }
    }

    Display* display_;
    Window root_;
    std::vector<KeyCode> codes_;
    std::function<void(const HUDKeyEvent&)> handler_;
    X11DigitKeys digitKeys_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

bool X11ShortcutGrab::isAvailable() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") && sharedDisplay() != nullptr;
}

X11DigitKeys X11ShortcutGrab::digitKeys() {
    // Asked once: a layout switch changes what the keys print, not their places.
    static const X11DigitKeys keys =
        isAvailable() ? findDigitKeys(sharedDisplay()) : X11DigitKeys{};
    return keys;
}

std::unique_ptr<HUDMonitorToken> X11ShortcutGrab::start(
    std::function<void(const HUDKeyEvent&)> handler) {
    if (!isAvailable()) {
        return nullptr;
    }
    return std::make_unique<X11Grab>(sharedDisplay(), std::move(handler));
}

}  // namespace wayrune
