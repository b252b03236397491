#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ContextProviders/IM/System/SystemScreenCapturePlatform.hpp"

namespace wayrune {
namespace {

// Sets (or with nothing, removes) an environment variable for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

OCRImage twoByOne() {
    return OCRImage{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}};
}

TEST(SystemScreenCapturePlatformTests, ResamplesToTheRequestedPixels) {
    using Platform = SystemScreenCapturePlatform;
    EXPECT_EQ(Platform::resampled(twoByOne(), 2, 1), twoByOne());
    const auto doubled = Platform::resampled(twoByOne(), 4, 2);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->pixels,
              (std::vector<std::uint8_t>{10,  20,  30, 255, 10,  20,  30, 255, 40,  50, 60,
                                         255, 40,  50, 60,  255, 10,  20, 30,  255, 10, 20,
                                         30,  255, 40, 50,  60,  255, 40, 50,  60,  255}));
    EXPECT_EQ(Platform::resampled(twoByOne(), 1, 1), (OCRImage{1, 1, {10, 20, 30, 255}}));
    EXPECT_EQ(Platform::resampled(twoByOne(), 0, 1), std::nullopt);
    EXPECT_EQ(Platform::resampled(OCRImage{}, 2, 1), std::nullopt);
    // A size no screen has is refused rather than allocated.
    EXPECT_EQ(Platform::resampled(twoByOne(), 1 << 20, 1 << 20), std::nullopt);
}

TEST(SystemScreenCapturePlatformTests, NothingWithoutAnX11Display) {
    const SystemScreenCapturePlatform platform;
    const ShareableWindow window{1, 9, 0, "微信", {0, 0, 900, 600}};
    {
        const ScopedVariable display("DISPLAY", std::nullopt);
        EXPECT_FALSE(SystemScreenCapturePermission().canCaptureScreen());
        EXPECT_EQ(platform.shareableWindows(), std::nullopt);
        EXPECT_EQ(platform.screenshot(window, {232, 0, 620, 84}, 620, 84), std::nullopt);
    }
    {
        // XWayland's display shows none of the Wayland clients' windows.
        const ScopedVariable display("DISPLAY", ":0");
        const ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
        EXPECT_FALSE(SystemScreenCapturePermission().canCaptureScreen());
        EXPECT_EQ(platform.shareableWindows(), std::nullopt);
    }
    {
        const ScopedVariable display("DISPLAY", ":0");
        const ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
        const ScopedVariable session("XDG_SESSION_TYPE", "x11");
        EXPECT_TRUE(SystemScreenCapturePermission().canCaptureScreen());
    }
}

}  // namespace
}  // namespace wayrune
