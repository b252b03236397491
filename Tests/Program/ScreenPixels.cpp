#include "ScreenPixels.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace wayrune::programtest {

std::size_t pixelsNear(const desktoptest::ScreenRect& area, ScreenColour colour, int tolerance) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    const int screen = DefaultScreen(display);
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, DisplayWidth(display, screen));
    const int bottom = std::min(area.y + area.height, DisplayHeight(display, screen));
    std::size_t count = 0;
    if (right > left && bottom > top) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), left, top,
                                  static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
        if (image != nullptr) {
            const auto near = [tolerance](unsigned long value, int wanted) {
                return std::abs(static_cast<int>(value & 0xff) - wanted) <= tolerance;
            };
            for (int y = 0; y < bottom - top; ++y) {
                for (int x = 0; x < right - left; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    if (near(pixel >> 16, colour.red) && near(pixel >> 8, colour.green) &&
                        near(pixel, colour.blue)) {
                        ++count;
                    }
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return count;
}

}  // namespace wayrune::programtest
