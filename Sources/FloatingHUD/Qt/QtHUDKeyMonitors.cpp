#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <optional>

#include "FloatingHUD/Qt/X11ShortcutGrab.hpp"

namespace wayrune {
namespace {

int keyCodeForDigit(int digit, bool keypad) {
    // The key codes of the keyboard the rules are written for.
    static constexpr int mainBlock[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
    static constexpr int numericPad[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
    return keypad ? numericPad[digit] : mainBlock[digit];
}

// The digit key of `keycode` (0 to 2 for 1 to 3), if it is one of them.
std::optional<int> digitKeyIndex(unsigned int keycode, const X11DigitKeys& digitKeys) {
    for (std::size_t i = 0; i < digitKeys.size(); ++i) {
        if (keycode != 0 && digitKeys[i] == keycode) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void setDigit(HUDKeyEvent& hud, int digit, bool keypad) {
    hud.keyCode = keyCodeForDigit(digit, keypad);
    hud.charactersIgnoringModifiers = std::to_string(digit);
}

class LocalKeyFilter final : public QObject, public HUDMonitorToken {
public:
    explicit LocalKeyFilter(std::function<bool(const HUDKeyEvent&)> handler)
        : handler_(std::move(handler)), digitKeys_(X11ShortcutGrab::digitKeys()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~LocalKeyFilter() override {
        if (auto* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key press reaches the filter once for each object it passes; take it at the
        // window, before any widget sees it, so a consumed press goes no further.
        if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        return !key->isAutoRepeat() && handler_(hudKeyEvent(*key, digitKeys_));
    }

private:
    std::function<bool(const HUDKeyEvent&)> handler_;
    X11DigitKeys digitKeys_;
};

}  // namespace

HUDKeyEvent hudKeyEvent(const QKeyEvent& event, const X11DigitKeys& digitKeys) {
    HUDKeyEvent hud;
    const auto modifiers = event.modifiers();
    hud.modifiers.shift = modifiers.testFlag(Qt::ShiftModifier);
    hud.modifiers.control = modifiers.testFlag(Qt::ControlModifier);
    hud.modifiers.option = modifiers.testFlag(Qt::AltModifier);
    hud.modifiers.command = modifiers.testFlag(Qt::MetaModifier);
    hud.modifiers.numericPad = modifiers.testFlag(Qt::KeypadModifier);
    const int key = event.key();
    if (const auto index = hud.modifiers.numericPad
                               ? std::nullopt
                               : digitKeyIndex(event.nativeScanCode(), digitKeys)) {
        setDigit(hud, *index + 1, false);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        setDigit(hud, key - Qt::Key_0, hud.modifiers.numericPad);
    } else {
        hud.charactersIgnoringModifiers = event.text().toStdString();
    }
    return hud;
}

HUDKeyEvent hudKeyEventFromX11(unsigned int keycode, unsigned long keysym, unsigned int state,
                               const X11DigitKeys& digitKeys) {
    HUDKeyEvent hud;
    // X11 modifier masks: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod4 (Super) 64.
    hud.modifiers.shift = state & 1u;
    hud.modifiers.capsLock = state & 2u;
    hud.modifiers.control = state & 4u;
    hud.modifiers.option = state & 8u;
    hud.modifiers.command = state & 64u;
    if (const auto index = digitKeyIndex(keycode, digitKeys)) {
        setDigit(hud, *index + 1, false);
    } else if (keysym >= 0x30 && keysym <= 0x39) {  // XK_0 .. XK_9
        setDigit(hud, static_cast<int>(keysym - 0x30), false);
    } else if (keysym >= 0xffb0 && keysym <= 0xffb9) {  // XK_KP_0 .. XK_KP_9
        hud.modifiers.numericPad = true;
        setDigit(hud, static_cast<int>(keysym - 0xffb0), true);
    }
    return hud;
}

bool QtHUDKeyMonitors::hasGlobalMonitor() const {
    return X11ShortcutGrab::isAvailable();
}

std::unique_ptr<HUDMonitorToken> QtHUDKeyMonitors::addGlobalKeyDownMonitor(
    std::function<void(const HUDKeyEvent&)> handler) {
    if (!hasGlobalMonitor()) {
        return nullptr;
    }
    return X11ShortcutGrab::start(std::move(handler));
}

std::unique_ptr<HUDMonitorToken> QtHUDKeyMonitors::addLocalKeyDownMonitor(
    std::function<bool(const HUDKeyEvent&)> handler) {
    if (!QCoreApplication::instance()) {
        return nullptr;
    }
    return std::make_unique<LocalKeyFilter>(std::move(handler));
}

}  // namespace wayrune
