#include "FloatingHUD/Qt/QtHUDScreens.hpp"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

#include "FloatingHUD/Qt/X11WindowDecorations.hpp"

namespace wayrune {

double HUDScreenSpace::referenceHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return 0;
    }
    const QRect desktop = primary->virtualGeometry();
    return desktop.y() + desktop.height();
}

QRectF HUDScreenSpace::toQt(const PanelRect& rect) {
    return {rect.x, referenceHeight() - rect.y - rect.height, rect.width, rect.height};
}

PanelRect HUDScreenSpace::fromQt(const QRectF& rect) {
    return {rect.x(), referenceHeight() - rect.y() - rect.height(), rect.width(), rect.height()};
}

std::vector<PanelRect> QtHUDScreens::visibleFrames() const {
    std::vector<PanelRect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        frames.push_back(HUDScreenSpace::fromQt(primary->availableGeometry()));
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            frames.push_back(HUDScreenSpace::fromQt(screen->availableGeometry()));
        }
    }
    return frames;
}

namespace {

// Keeps the connections; disconnects them when it goes.
class ScreenObserverToken final : public HUDMonitorToken {
public:
    explicit ScreenObserverToken(std::function<void()> changed) : changed_(std::move(changed)) {
        auto* app = qGuiApp;
        if (!app) {
            return;
        }
        connections_.push_back(
            QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this](QScreen* s) {
                watch(s);
                changed_();
            }));
        connections_.push_back(QObject::connect(app, &QGuiApplication::screenRemoved, &context_,
                                                [this](QScreen*) { changed_(); }));
        connections_.push_back(QObject::connect(app, &QGuiApplication::primaryScreenChanged,
                                                &context_, [this](QScreen*) { changed_(); }));
        for (QScreen* screen : QGuiApplication::screens()) {
            watch(screen);
        }
    }

private:
    void watch(QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, &context_,
                         [this](const QRect&) { changed_(); });
    }

    std::function<void()> changed_;
    QObject context_;  // every connection ends with it
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace

std::unique_ptr<HUDMonitorToken> QtHUDScreens::observeChanges(std::function<void()> changed) {
    return std::make_unique<ScreenObserverToken>(std::move(changed));
}

PanelRect QtHUDScreens::decoratedFrame(const PanelRect& window) const {
    const auto decorated = X11WindowDecorations::decoratedFrame(HUDScreenSpace::toQt(window));
    return decorated ? HUDScreenSpace::fromQt(*decorated) : window;
}

}  // namespace wayrune
