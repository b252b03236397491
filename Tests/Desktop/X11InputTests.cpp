// The X11 session's raw-input reader against the real X server of the desktop session.
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "DesktopInput.hpp"
#include "LinuxAccessibility/Session/X11Session.hpp"

namespace wayrune::desktoptest {
namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A click the server has handled is counted as soon as the session is synchronised, however
// late the reader thread would have got to it: the bridge judges a dialog's confirmation
// by it the moment the dialog's end reaches it over the bus.
TEST(X11InputTest, AClickIsCountedOnceTheReaderIsSynchronised) {
    std::mutex lock;
    std::vector<std::function<void()>> posted;
    auto session = X11Session::open([&](std::function<void()> work) {
        const std::lock_guard guard(lock);
        posted.push_back(std::move(work));
    });
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->hasRawInput());
    for (int round = 0; round < 25; ++round) {
        const double before = monotonicSeconds();
        // An empty corner of the root window: nothing reacts to it.
        ASSERT_TRUE(clickAt(1, 1));
        ASSERT_TRUE(session->syncInput());
        const double since = session->secondsSinceLastMouseUp();
        ASSERT_LE(since, monotonicSeconds() - before) << "round " << round;
    }
}

}  // namespace
}  // namespace wayrune::desktoptest
