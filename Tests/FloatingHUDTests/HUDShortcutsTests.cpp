#include "FloatingHUD/Controller/HUDShortcuts.hpp"

#include <gtest/gtest.h>

#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/FloatingHUD/FakeHUDPlatform.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

struct KeyCase {
    const char* name;
    HUDKeyEvent event;
    std::optional<int> expected;
};

HUDKeyEvent with(HUDKeyEvent event, void (*change)(HUDKeyEvent&)) {
    change(event);
    return event;
}

class ShortcutIndex : public testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutIndex, MatchesOptionCommandDigits) {
    EXPECT_EQ(shortcutIndex(GetParam().event), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HUDShortcuts, ShortcutIndex,
    testing::Values(
        KeyCase{"First", optionCommandDigit(1), 0}, KeyCase{"Third", optionCommandDigit(3), 2},
        KeyCase{"Fourth", optionCommandDigit(4), std::nullopt},
        KeyCase{"WithShift", with(optionCommandDigit(1), [](auto& e) { e.modifiers.shift = true; }),
                std::nullopt},
        KeyCase{"WithControl",
                with(optionCommandDigit(1), [](auto& e) { e.modifiers.control = true; }),
                std::nullopt},
        KeyCase{"WithoutCommand",
                with(optionCommandDigit(1), [](auto& e) { e.modifiers.command = false; }),
                std::nullopt},
        KeyCase{"CapsLockIgnored",
                with(optionCommandDigit(2), [](auto& e) { e.modifiers.capsLock = true; }), 1},
        KeyCase{"KeypadByCharacter",
                with(optionCommandDigit(2),
                     [](auto& e) {
                         e.keyCode = 84;
                         e.modifiers.numericPad = true;
                     }),
                1},
        KeyCase{"OtherLayoutByKeyCode",
                with(optionCommandDigit(1), [](auto& e) { e.charactersIgnoringModifiers = "&"; }),
                0}),
    [](const auto& info) { return std::string(info.param.name); });

class RecentShortcutTest : public testing::Test {
protected:
    RecentShortcutTest() {
        controller.setActionHandler([this](const HUDAction& action) { actions.push_back(action); });
        state.recentFolders = {{"/a", std::nullopt, Source::recent, ConfidenceTier::low, true},
                               {"/b", std::nullopt, Source::recent, ConfidenceTier::low, false}};
    }

    VirtualLoop loop;
    FakeHUDWindowSystem windows;
    FakeTextMeasurer measurer;
    FakeHUDScreens screens;
    FakeHUDKeyMonitors keys;
    FakeFileSystemProbe probe;
    DockedFloatingHUDController controller{loop, {windows, measurer, screens, keys, probe}};
    std::vector<HUDAction> actions;
    HUDState state;
};

TEST_F(RecentShortcutTest, JumpsToTheFirstAvailableRecentFolders) {
    controller.show(state, {}, AppSettings::HUDEdge::automatic);
    // In our own window the press is consumed when it jumped, passed on when it did not.
    EXPECT_TRUE(keys.pressInOwnWindow(optionCommandDigit(1)));
    EXPECT_FALSE(keys.pressInOwnWindow(optionCommandDigit(2)));  // unavailable
    EXPECT_FALSE(keys.pressInOwnWindow(optionCommandDigit(3)));  // only two folders
    EXPECT_FALSE(keys.pressInOwnWindow(optionCommandDigit(5)));
    // In another application it jumps from the main loop.
    keys.pressInOtherApplication(optionCommandDigit(1));
    EXPECT_EQ(actions.size(), 1u);
    loop.runUntilIdle();
    EXPECT_EQ(actions,
              (std::vector<HUDAction>(2, HUDAction::jump(state.panelID, "/a", Source::recent))));
}

TEST_F(RecentShortcutTest, NothingWhileHiddenAndOnlyLocalWithoutAGlobalMonitor) {
    controller.show(state, {}, AppSettings::HUDEdge::automatic);
    keys.pressInOtherApplication(optionCommandDigit(1));
    controller.hide();
    loop.runUntilIdle();  // the late press finds the bar hidden
    EXPECT_FALSE(controller.triggerRecentShortcut(0));
    EXPECT_TRUE(actions.empty());

    keys.globalAvailable = false;
    controller.show(state, {}, AppSettings::HUDEdge::automatic);
    EXPECT_EQ(keys.installedGlobal(), 0u);
    EXPECT_EQ(keys.installedLocal(), 1u);
    EXPECT_TRUE(keys.pressInOwnWindow(optionCommandDigit(1)));
    EXPECT_EQ(actions.size(), 1u);
}

}  // namespace
}  // namespace wayrune
