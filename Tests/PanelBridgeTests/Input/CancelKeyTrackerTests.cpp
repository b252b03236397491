#include "PanelBridge/Input/CancelKeyTracker.hpp"

#include <gtest/gtest.h>

#include "PanelBridge/Input/KeyCodes.hpp"

namespace wayrune {
namespace {

// Key monitors that a test fires by hand.
class ScriptedKeyMonitors : public KeyDownMonitoring {
public:
    bool onMainThread = true;
    bool available = true;
    int added = 0;
    int removed = 0;
    KeyHandler handler;

    bool canInstallHere() const override { return onMainThread; }
    std::vector<Token> addKeyDownMonitors(KeyHandler h) override {
        if (!available)
            return {};
        handler = std::move(h);
        added += 2;
        return {std::make_shared<int>(1), std::make_shared<int>(2)};
    }
    void removeMonitors(std::vector<Token> tokens) override {
        removed += static_cast<int>(tokens.size());
        handler = nullptr;
    }
};

struct TrackerFixture : ::testing::Test {
    std::shared_ptr<ScriptedKeyMonitors> monitors = std::make_shared<ScriptedKeyMonitors>();
    std::shared_ptr<CancelKeyTracker> tracker = std::make_shared<CancelKeyTracker>(monitors);
};

TEST_F(TrackerFixture, InstallsOnceOnTheMainThreadAndRemovesEverything) {
    monitors->onMainThread = false;
    tracker->installIfNeeded();
    EXPECT_FALSE(tracker->hasMonitors());

    monitors->onMainThread = true;
    tracker->installIfNeeded();
    tracker->installIfNeeded();
    EXPECT_EQ(monitors->added, 2);
    ASSERT_TRUE(monitors->handler);

    monitors->handler(KeyCode::escape, 0, 100.0);
    EXPECT_TRUE(tracker->wasCancelled(99.0, 100.5));
    tracker->removeAll();
    EXPECT_EQ(monitors->removed, 2);
    EXPECT_FALSE(tracker->wasCancelled(99.0, 100.5)) << "removeAll forgets the recorded keys";

    tracker->installIfNeeded();
    EXPECT_EQ(monitors->added, 4) << "the next observation installs fresh monitors";
}

TEST_F(TrackerFixture, MonitorsOutlivingTheTrackerDoNothing) {
    tracker->installIfNeeded();
    auto handler = monitors->handler;
    tracker.reset();
    EXPECT_EQ(monitors->removed, 2);
    handler(KeyCode::escape, 0, 1.0);  // must not touch the released tracker
}

TEST_F(TrackerFixture, PlatformWithoutMonitorsRecordsNothing) {
    monitors->available = false;
    tracker->installIfNeeded();
    EXPECT_FALSE(tracker->hasMonitors());
}

struct KeyCase {
    const char* name;
    std::uint16_t keyCode;
    std::uint64_t flags;
    bool cancels;
};

class UserKeyClassification : public ::testing::TestWithParam<KeyCase> {};

TEST_P(UserKeyClassification, CancelsOnlyForPlainEscapeAndCommandPeriod) {
    const auto& row = GetParam();
    CancelKeyTracker tracker(nullptr);
    tracker.noteUserKeyDown(row.keyCode, row.flags, 10.0);
    EXPECT_EQ(tracker.wasCancelled(9.0, 10.1), row.cancels);
}

constexpr std::uint64_t capsLock = 0x10000;

INSTANTIATE_TEST_SUITE_P(
    Keys, UserKeyClassification,
    ::testing::Values(KeyCase{"Escape", KeyCode::escape, 0, true},
                      KeyCase{"EscapeWithCapsLock", KeyCode::escape, capsLock, true},
                      KeyCase{"ShiftEscape", KeyCode::escape, KeyFlag::shift, false},
                      KeyCase{"CommandEscape", KeyCode::escape, KeyFlag::command, false},
                      KeyCase{"CommandPeriod", KeyCode::period, KeyFlag::command, true},
                      KeyCase{"CommandOptionPeriod", KeyCode::period,
                              KeyFlag::command | KeyFlag::option, false},
                      KeyCase{"PlainPeriod", KeyCode::period, 0, false},
                      KeyCase{"LetterA", KeyCode::a, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CancelKeyTrackerDecision, TimeWindowSyntheticEchoAndConfirmOverride) {
    CancelKeyTracker tracker(nullptr);
    tracker.noteUserKeyDown(KeyCode::escape, 0, 100.0);
    EXPECT_TRUE(tracker.wasCancelled(100.0, 101.5)) << "at the edge of the window";
    EXPECT_FALSE(tracker.wasCancelled(100.0, 101.6)) << "pressed 1.6 s ago";
    EXPECT_FALSE(tracker.wasCancelled(100.1, 100.2)) << "pressed before since";

    tracker.noteSyntheticCancel(99.7);
    EXPECT_FALSE(tracker.wasCancelled(99.0, 100.2)) << "echo of our own Escape";
    tracker.noteSyntheticCancel(99.6);
    EXPECT_TRUE(tracker.wasCancelled(99.0, 100.2)) << "our Escape was 0.4 s earlier";

    tracker.noteUserKeyDown(KeyCode::returnKey, KeyFlag::command, 100.1);
    EXPECT_FALSE(tracker.wasCancelled(99.0, 100.2)) << "a later confirm key overrides";
    tracker.noteUserKeyDown(KeyCode::period, KeyFlag::command, 100.2);
    EXPECT_TRUE(tracker.wasCancelled(99.0, 100.3));
    tracker.noteUserKeyDown(KeyCode::keypadEnter, 0, 100.2);
    EXPECT_TRUE(tracker.wasCancelled(99.0, 100.3)) << "a confirm at the same moment does not";
}

}  // namespace
}  // namespace wayrune
