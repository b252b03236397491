// The bar as the session's real X server shows it. This session runs no compositing
// manager, so the server ignores alpha: the bar must look right without translucency.
// The pixels are read back from the screen (not from Qt's own grab) over a coloured
// backdrop, and the picture is kept in the build folder's snapshots/ for review. And the
// bar docks beside the frame openbox draws around a window, not over its title bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <optional>

#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"
#include "FloatingHUD/Qt/QtFloatingHUD.hpp"
#include "FloatingHUD/Qt/X11Compositing.hpp"
#include "FloatingHUD/Qt/X11WindowDecorations.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

// Xlib's macros collide with Qt's names: last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wayrune {
namespace {

namespace fs = std::filesystem;

QApplication& application() {
    static int argc = 1;
    static char name[] = "DesktopBarTests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);  // never destroyed, as in the app
    return *app;
}

bool processEventsUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// What the X server shows in `area` of the root window.
QImage screenPixels(const QRect& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return {};
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(),
                              static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.setPixel(x, y,
                                 qRgb((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff));
            }
        }
        XDestroyImage(image);
    } else {
        picture = QImage();
    }
    XCloseDisplay(display);
    return picture;
}

int lightness(QRgb pixel) {
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

HUDState sampleState(const fs::path& home) {
    HUDState state;
    state.action = PanelActionType::save;
    state.contextLabel = "example.com";
    state.contextKey = ContextKey::domain("example.com");
    state.decision = TriggerDecision::autoJump;
    for (const char* name : {"Projects", "Desktop"}) {
        fs::create_directories(home / name);
        state.recentFolders.emplace_back((home / name).string(), std::nullopt,
                                         FolderCandidate::Source::recent, ConfidenceTier::low,
                                         true);
    }
    return state;
}

// While it lives, this process owns the selection a compositing manager announces itself by.
class PretendedCompositor {
public:
    PretendedCompositor() : display_(XOpenDisplay(nullptr)) {
        if (!display_) {
            return;
        }
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const auto name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
        XSetSelectionOwner(display_, XInternAtom(display_, name.c_str(), False), window_,
                           CurrentTime);
        XSync(display_, False);
    }
    ~PretendedCompositor() {
        if (display_) {
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }

private:
    Display* display_;
    Window window_ = 0;
};

TEST(DesktopBarLook, WithoutACompositorTheBarIsOpaqueAndItsCornersShowWhatIsBehind) {
    application();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "needs the X11 session of scripts/desktop-test.sh";
    ASSERT_FALSE(X11Compositing::isCompositing()) << "the session runs no compositing manager";

    // A backdrop of a colour the bar never draws, under where the bar goes.
    const QColor backdropColour(40, 150, 90);
    QWidget backdrop(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, backdropColour);
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(0, 0, 1280, 400);
    backdrop.show();
    ASSERT_TRUE(processEventsUntil([&] { return backdrop.windowHandle()->isExposed(); }, 5000));

    const fs::path home = fs::temp_directory_path() / "wayrune-bar-look";
    const HUDState state = sampleState(home);
    VirtualLoop loop;
    QtFloatingHUD hud(loop);
    // Docked under a dialog whose bottom is 200 points below the screen's top edge.
    const double screenHeight = 1024;
    hud.controller().show(state, {300, screenHeight - 200, 600, 150}, AppSettings::HUDEdge::bottom);
    loop.runUntilIdle();
    auto& panel = hud.windows().mainBar()->panel();
    ASSERT_TRUE(processEventsUntil([&] { return panel.windowHandle()->isExposed(); }, 5000));
    const QRect bar = panel.geometry();
    ASSERT_TRUE(QRect(0, 0, 1280, 400).contains(bar)) << "the bar is over the backdrop";
    EXPECT_FALSE(panel.isComposited());

    // The picture on screen, once the bar has painted over the backdrop.
    QImage seen;
    const QPoint fill(4, bar.height() / 2);  // inside the padding, left of the label
    processEventsUntil(
        [&] {
            seen = screenPixels(bar);
            return !seen.isNull() && seen.pixel(fill) != backdropColour.rgb();
        },
        5000);
    ASSERT_FALSE(seen.isNull());
    const fs::path snapshots = WAYRUNE_SNAPSHOT_DIR;
    fs::create_directories(snapshots);
    seen.save(QString::fromStdString((snapshots / "floating-bar-x11-no-compositor.png").string()));

    for (const QPoint corner :
         {QPoint(0, 0), QPoint(bar.width() - 1, 0), QPoint(0, bar.height() - 1),
          QPoint(bar.width() - 1, bar.height() - 1)}) {
        EXPECT_EQ(QColor(seen.pixel(corner)), backdropColour)
            << "corner " << corner.x() << "," << corner.y() << " is "
            << QColor(seen.pixel(corner)).name().toStdString();
    }
    EXPECT_GE(lightness(seen.pixel(fill)), 245) << "the light fill is white, not grey";
    const QRgb edge = seen.pixel(bar.width() / 2, 0);
    EXPECT_GE(lightness(edge), 170) << "the border is a light line, not a dark one";

    // Once a compositing manager runs, the next show is translucent and unshaped again.
    hud.controller().hide();
    {
        const PretendedCompositor compositor;
        ASSERT_TRUE(X11Compositing::isCompositing());
        hud.controller().show(state, {300, screenHeight - 200, 600, 150},
                              AppSettings::HUDEdge::bottom);
        loop.runUntilIdle();
        EXPECT_TRUE(panel.isComposited());
        EXPECT_TRUE(panel.mask().isEmpty());
        hud.controller().hide();
    }
    fs::remove_all(home);
}

TEST(DesktopBarDocking, AboveADecoratedWindowTheBarClearsItsTitleBar) {
    application();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // A window as a Qt dialog reports itself: its client area, without openbox's frame.
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setGeometry(300, 400, 500, 300);
    dialog.show();
    std::optional<QRectF> decorated;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            decorated = X11WindowDecorations::decoratedFrame(QRectF(dialog.geometry()));
            return decorated.has_value();
        },
        5000))
        << "openbox gave the window no frame";
    const QRectF client(dialog.geometry());
    ASSERT_GT(client.top() - decorated->top(), HUDLayoutCalculator::dockingGap)
        << "the title bar is taller than the gap";

    const fs::path home = fs::temp_directory_path() / "wayrune-bar-docking";
    const HUDState state = sampleState(home);
    VirtualLoop loop;
    QtFloatingHUD hud(loop);
    hud.controller().show(state, HUDScreenSpace::fromQt(client), AppSettings::HUDEdge::top);
    loop.runUntilIdle();
    auto& panel = hud.windows().mainBar()->panel();
    QApplication::processEvents();
    const double gap = HUDLayoutCalculator::dockingGap;
    EXPECT_EQ(panel.geometry().top() + panel.geometry().height(), decorated->top() - gap)
        << "the bar's bottom, the frame's top at " << decorated->top();

    // A window reported with its frame, as GTK reports one, docks the same (the frame the
    // bar is sent to: a move may be under way).
    hud.controller().reposition(HUDScreenSpace::fromQt(*decorated));
    loop.runUntilIdle();
    ASSERT_TRUE(hud.controller().targetFrame());
    EXPECT_EQ(HUDScreenSpace::toQt(*hud.controller().targetFrame()).bottom(),
              decorated->top() - gap);
    hud.controller().hide();
    fs::remove_all(home);
}

}  // namespace
}  // namespace wayrune
