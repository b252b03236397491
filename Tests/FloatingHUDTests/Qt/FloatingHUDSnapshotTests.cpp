#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <filesystem>

#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"
#include "FloatingHUD/Qt/HUDButtons.hpp"
#include "QtFloatingHUDFixture.hpp"
#include "Support/Qt/ShownTexts.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {
namespace {

// Renders the real bar for representative states into the build folder's snapshots/
// for review, and checks each picture's size against the bar's frame at the screen's
// pixel ratio (this executable also runs at QT_SCALE_FACTOR=2).
class FloatingHUDSnapshot : public QtFloatingHUDTest {
protected:
    static std::filesystem::path directory() {
        std::filesystem::path path = WAYRUNE_SNAPSHOT_DIR;
        std::filesystem::create_directories(path);
        return path;
    }

    static double ratio() { return qApp->devicePixelRatio(); }

    std::string file(const std::string& name) {
        const std::string suffix = ratio() > 1 ? "@2x" : "";
        return (directory() / ("floating-bar-" + name + suffix + ".png")).string();
    }

    // Writes the bar (with the simulated hover when given) and checks the picture.
    void capture(const std::string& name, const std::optional<std::string>& hoverPath = {}) {
        const std::string path = file(name);
        std::filesystem::remove(path);
        ASSERT_TRUE(hud.controller().captureSnapshot(path, hoverPath)) << name;
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << name;
        const PanelRect frame = main().frame();
        const int width = static_cast<int>(std::lround(frame.width * ratio()));
        int height = static_cast<int>(std::lround(frame.height * ratio()));
        if (hoverPath) {
            const int gap =
                static_cast<int>(std::lround(HUDLayoutCalculator::previewGap * ratio()));
            height += gap + static_cast<int>(std::lround(preview().frame().height * ratio()));
            EXPECT_EQ(gap, ratio() > 1 ? 10 : 5);
        }
        EXPECT_EQ(image.width(), width) << name;
        EXPECT_EQ(image.height(), height) << name;
        // What the bar's windows can show names nothing of another desktop.
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                EXPECT_EQ(test::foreignPlatformWords(test::shownTexts(*window)), QStringList())
                    << name;
            }
        }
        // The bar is drawn: the middle of the top row's band is not transparent.
        EXPECT_GT(qAlpha(image.pixel(image.width() / 2, static_cast<int>(20 * ratio()))), 0)
            << name;
    }
};

TEST_F(FloatingHUDSnapshot, AutomaticJumpWithTheFileNameProtected) {
    state.canUndo = true;
    state.statusMessage = "Jumped to Projects · file name kept";
    show(state);
    capture("auto-jump");
    capture("auto-jump-hover", "/Users/me/Projects/Reports");
    EXPECT_EQ(preview().view().preview()->pathText, "~/Projects/Reports");
}

TEST_F(FloatingHUDSnapshot, SuggestionFromAFinderWindow) {
    state.decision = TriggerDecision::suggestOnly;
    state.primary = FolderCandidate("/Users/me/Desktop", "Desktop", Source::finderWindow,
                                    ConfidenceTier::medium, true);
    state.finderWindows = {{"/Users/me/Desktop", "Desktop", 0}, {"/Users/me/Projects", "", 1}};
    show(state);
    capture("suggestion-finder");
}

TEST_F(FloatingHUDSnapshot, RecognitionPillAndPrivateWindow) {
    state.canEnableWeChatOCR = true;
    state.contextKey = ContextKey::app("com.tencent.xinWeChat", AppCategory::instantMessaging);
    state.contextLabel = "WeChat";
    show(state);
    capture("recognition-pill");

    HUDState privateWindow = state;
    privateWindow.canEnableWeChatOCR = false;
    privateWindow.contextKey.reset();
    privateWindow.contextLabel = "Private window";
    privateWindow.decision = TriggerDecision::skip;
    privateWindow.statusMessage = "Private window · nothing is remembered";
    show(privateWindow);
    capture("private-window");
}

TEST_F(FloatingHUDSnapshot, FailureStatusIsAWarning) {
    state.statusMessage = "Jump failed: the dialog did not respond";
    state.statusIsWarning = true;
    show(state);
    ASSERT_TRUE(preview().view().preview());
    EXPECT_TRUE(preview().view().preview()->isWarning);
    capture("failure-status");
    // The status line itself is in the preview bar, which a plain capture leaves out.
    const QPixmap line = preview().container().grab();
    EXPECT_EQ(line.width(), std::lround(preview().frame().width * ratio()));
    EXPECT_TRUE(line.save(QString::fromStdString(file("failure-status-line"))));
}

TEST_F(FloatingHUDSnapshot, ChineseTextsAndAHoveredChip) {
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    state.contextLabel = "微信 · 产品讨论群";
    state.contextKey = ContextKey::group("产品讨论群", "com.tencent.xinWeChat");
    state.canUndo = true;
    state.recentFolders = {FolderCandidate("/Users/me/Projects", "项目资料", Source::recent,
                                           ConfidenceTier::low, true),
                           FolderCandidate("/Users/me/R&D <b>x</b>", "R&D <b>x</b>", Source::recent,
                                           ConfidenceTier::low, true)};
    show(state);
    auto* chip = qobject_cast<FolderChipButton*>(main().row().element("recent:/Users/me/Projects"));
    ASSERT_NE(chip, nullptr);
    chip->setHovering(true);
    settle();
    capture("chinese-hovered-chip-with-preview", "/Users/me/Projects");
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

TEST_F(FloatingHUDSnapshot, NothingBeforeTheBarWasShown) {
    const std::string path = file("never-shown");
    std::filesystem::remove(path);
    EXPECT_FALSE(hud.controller().captureSnapshot(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace wayrune
