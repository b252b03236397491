#include <gtest/gtest.h>

#include <fstream>

#include "LinuxAccessibility/Session/X11Session.hpp"

namespace wayrune {
namespace {

// Any client writes any 32-bit value into _NET_WM_PID; only a process number names one.
TEST(X11SessionTest, AWindowsProcessNumberIsOneTheKernelCanGive) {
    unsigned long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 1u);
    EXPECT_EQ(X11Session::processID(1), 1);
    EXPECT_EQ(X11Session::processID(pidMax), static_cast<std::int32_t>(pidMax));
    for (const unsigned long value : {0UL, pidMax + 1, 0x7FFFFFFFUL, 0x80000000UL, 0xFFFFFFFFUL})
        EXPECT_EQ(X11Session::processID(value), std::nullopt) << value;
}

}  // namespace
}  // namespace wayrune
