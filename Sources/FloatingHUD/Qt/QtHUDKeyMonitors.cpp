#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#include "FloatingHUD/Qt/X11ShortcutGrab.hpp"

namespace wayrune {
namespace {

int keyCodeForDigit(int digit, bool keypad) {
    // The key codes of the keyboard the rules are written for.
    static constexpr int mainBlock[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
    static constexpr int numericPad[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
    return keypad ? numericPad[digit] : mainBlock[digit];
}

class LocalKeyFilter final : public QObject, public HUDMonitorToken {
public:
    explicit LocalKeyFilter(std::function<bool(const HUDKeyEvent&)> handler)
        : handler_(std::move(handler)) {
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
        return !key->isAutoRepeat() && handler_(hudKeyEvent(*key));
    }

private:
    std::function<bool(const HUDKeyEvent&)> handler_;
};

}  // namespace

HUDKeyEvent hudKeyEvent(const QKeyEvent& event) {
    HUDKeyEvent hud;
    const auto modifiers = event.modifiers();
    hud.modifiers.shift = modifiers.testFlag(Qt::ShiftModifier);
    hud.modifiers.control = modifiers.testFlag(Qt::ControlModifier);
    hud.modifiers.option = modifiers.testFlag(Qt::AltModifier);
    hud.modifiers.command = modifiers.testFlag(Qt::MetaModifier);
    hud.modifiers.numericPad = modifiers.testFlag(Qt::KeypadModifier);
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        hud.keyCode = keyCodeForDigit(digit, hud.modifiers.numericPad);
        hud.charactersIgnoringModifiers = std::to_string(digit);
    } else {
        hud.charactersIgnoringModifiers = event.text().toStdString();
    }
    return hud;
}

HUDKeyEvent hudKeyEventFromX11(unsigned long keysym, unsigned int state) {
    HUDKeyEvent hud;
    // X11 modifier masks: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod4 (Super) 64.
    hud.modifiers.shift = state & 1u;
    hud.modifiers.capsLock = state & 2u;
    hud.modifiers.control = state & 4u;
    hud.modifiers.option = state & 8u;
    hud.modifiers.command = state & 64u;
    if (keysym >= 0x30 && keysym <= 0x39) {  // XK_0 .. XK_9
        const int digit = static_cast<int>(keysym - 0x30);
        hud.keyCode = keyCodeForDigit(digit, false);
        hud.charactersIgnoringModifiers = std::to_string(digit);
    } else if (keysym >= 0xffb0 && keysym <= 0xffb9) {  // XK_KP_0 .. XK_KP_9
        const int digit = static_cast<int>(keysym - 0xffb0);
        hud.modifiers.numericPad = true;
        hud.keyCode = keyCodeForDigit(digit, true);
        hud.charactersIgnoringModifiers = std::to_string(digit);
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
