// The opt-in recognition of a messenger's title strip on the real desktop: a window of
// our own titled "微信", identified as WeChat through a desktop file as the workspace
// identifies any application, its chat name painted where no accessibility reader sees
// it, captured from the X server and read by tesseract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ContextProviders/IM/IMContextProvider.hpp"
#include "ContextProviders/IM/System/SystemScreenCapturePlatform.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "DesktopFixture.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"

namespace wayrune::desktoptest {
namespace {

constexpr const char* weChat = "com.tencent.xinWeChat";

struct MessengerRecognitionTest : ::testing::Test {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    fs::path desktopFile;
    std::unique_ptr<Fixture> messenger;
    std::optional<RunningApplication> front;

    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        // Only inside scripts/desktop-test.sh's session: never the user's own folders.
        ASSERT_TRUE(dataHome && std::getenv("DISPLAY"))
            << "run through scripts/desktop-test.sh (an X11 display and a private data folder)";
        // The desktop file names WeChat's bundle identifier for the fixture's WM_CLASS.
        desktopFile = fs::path(dataHome) / "applications" / (std::string(weChat) + ".desktop");
        fs::create_directories(desktopFile.parent_path());
        std::ofstream(desktopFile) << "[Desktop Entry]\nType=Application\nName=WeChat\n"
                                      "Exec=wayrune-messenger-window\n"
                                      "StartupWMClass=wayrune-messenger-window\n";
        messenger = std::make_unique<Fixture>(
            std::vector<std::string>{WAYRUNE_DESKTOP_BINARIES "/wayrune-messenger-window"});
        ASSERT_GT(messenger->processID(), 0);

        SystemWorkspace workspace(loop);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        const auto isReady = [&] {
            front = workspace.frontmostApplication();
            return front && front->pid == messenger->processID() &&
                   messenger->printed().find("ready") != std::string::npos;
        };
        while (!isReady() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(isReady()) << "the messenger window was never painted and active";
    }

    void TearDown() override {
        messenger.reset();
        fs::remove(desktopFile);
    }

    HostAppInfo host() const {
        return {front->bundleID.value_or(""), front->localizedName.value_or(""), front->pid};
    }
};

TEST_F(MessengerRecognitionTest, RecognisesTheGroupInTheTitleStripWhenTurnedOn) {
    ASSERT_EQ(front->bundleID, weChat);
    const IMContextProvider provider;
    ASSERT_TRUE(provider.canHandle(host().bundleID));
    AppSettings settings;
    settings.enableWeChatOCR = true;
    // As the program does when the messenger comes to the front with recognition on: the
    // models load on the warm-up's own thread, so the dialog's capture, bounded to 4.5
    // seconds, only takes the strip and reads it.
    WeChatOCRProvider::prepareIfNeeded(host().bundleID, settings);
    ASSERT_TRUE(WeChatOCRProvider::hasStartedWarmup());
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!WeChatOCRProvider::hasFinishedWarmup() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WeChatOCRProvider::hasFinishedWarmup()) << "the recognition models never loaded";
    const auto snapshot = provider.captureContext(host(), settings, CancelToken());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ocr");
    EXPECT_EQ(snapshot->primaryKey, ContextKey::group("产品设计讨论组", weChat));
    EXPECT_EQ(snapshot->fallbackKeys,
              std::vector<ContextKey>{ContextKey::app(weChat, AppCategory::instantMessaging)});
}

TEST_F(MessengerRecognitionTest, CapturesTheStripOfTheWindowsClientArea) {
    const SystemScreenCapturePlatform platform;
    const auto windows = platform.shareableWindows();
    ASSERT_TRUE(windows);
    const auto window = std::find_if(windows->begin(), windows->end(), [&](const auto& window) {
        return window.ownerPID == messenger->processID();
    });
    ASSERT_NE(window, windows->end());
    EXPECT_EQ(window->title, "微信");
    EXPECT_EQ(window->layer, 0);
    EXPECT_EQ(window->frame.width, 900);  // the client area, without the decoration
    EXPECT_EQ(window->frame.height, 600);

    const auto strip = platform.screenshot(*window, {232, 0, 620, 84}, 620, 84);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->width, 620);
    ASSERT_EQ(strip->height, 84);
    const auto pixel = [&](int x, int y) {
        const auto* p = &strip->pixels[(static_cast<std::size_t>(y) * 620 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The chat pane's background right of the chat list, its rule at y 60, and the text.
    EXPECT_EQ(pixel(2, 30), (std::vector<int>{245, 245, 245, 255}));
    EXPECT_EQ(pixel(300, 60), (std::vector<int>{220, 220, 220, 255}));
    bool dark = false;
    for (int x = 24; x < 200 && !dark; ++x) {
        for (int y = 15; y < 45 && !dark; ++y)
            dark = pixel(x, y)[0] < 100;
    }
    EXPECT_TRUE(dark) << "no text in the captured strip";
}

TEST_F(MessengerRecognitionTest, CapturesNothingOfTheWindowWhileTurnedOff) {
    const IMContextProvider provider;
    const auto snapshot = provider.captureContext(host(), AppSettings(), CancelToken());
    ASSERT_TRUE(snapshot);
    EXPECT_NE(snapshot->captureMethod, "ocr");
    EXPECT_EQ(snapshot->primaryKey, std::nullopt);
    EXPECT_EQ(snapshot->contactName, std::nullopt);
}

}  // namespace
}  // namespace wayrune::desktoptest
