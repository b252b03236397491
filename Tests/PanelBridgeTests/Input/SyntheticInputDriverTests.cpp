#include <gtest/gtest.h>

#include "PanelBridge/Input/KeyCodes.hpp"
#include "PanelBridge/Input/SyntheticInput.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using Kind = AXWorldLogEntry::Kind;

// A host application with one window holding a Go-to-Folder style text field, and a
// third application that can take the front.
struct InputFixture : ::testing::Test {
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    SyntheticInput input{driver, loop, loop.clock()};

    std::int32_t host = world.launch("com.example.editor", "Editor");
    std::int32_t other = world.launch("com.example.other", "Other");
    AXWorld::NodeID window = world.add(host, 0, {.role = "AXWindow", .title = "Save"});
    AXWorld::NodeID field = world.add(host, window, {.role = "AXTextField", .value = ""});
    AXWorld::NodeID button = world.add(host, window, {.role = "AXButton", .title = "Go"});

    InputFixture() {
        world.activate(host);
        world.focus(field);
    }
    AXNodeRef fieldRef() const { return AXNodeRef::element(field); }
    std::size_t count(Kind kind) const { return world.log(kind).size(); }
};

TEST_F(InputFixture, KeysArePostedOnlyToTheDialogOrItsHostInFront) {
    const std::int32_t servicePID = 999;  // the dialog's own process, not in front
    EXPECT_TRUE(input.postKey(KeyCode::g, true, true, servicePID, host));
    world.activate(other);
    EXPECT_FALSE(input.postKey(KeyCode::g, true, true, servicePID, host));
    world.deactivateAll();
    EXPECT_FALSE(input.postKey(KeyCode::g, true, true, host, std::nullopt));
    world.activate(host);
    CancelSource cancelled;
    cancelled.cancel();
    EXPECT_FALSE(input.postKey(KeyCode::g, true, true, host, std::nullopt, cancelled.token()));

    const auto keys = world.log(Kind::key);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyCode, KeyCode::g);
    EXPECT_EQ(keys[0].flags, 0x120000u);
}

TEST_F(InputFixture, OwnEscapeIsNotTakenForTheUsersCancelButCommandEscapeIsNotOurs) {
    input.installKeyMonitorsIfNeeded();
    const double since = loop.clock().now();
    ASSERT_TRUE(input.postKey(KeyCode::escape, false, false, host, std::nullopt));
    EXPECT_FALSE(input.wasCancelledByKey(since)) << "the monitors saw our own Escape";

    loop.advance(0.5);
    world.userPressKey(KeyCode::escape);
    EXPECT_TRUE(input.wasCancelledByKey(since));

    input.removeKeyMonitors();
    EXPECT_FALSE(input.wasCancelledByKey(since));
    world.holdEscape(true);
    EXPECT_TRUE(input.wasCancelledByKey(since)) << "Escape held right now counts at once";
}

TEST_F(InputFixture, TypedTextNeverSplitsASurrogatePair) {
    input.postUnicodeString("aaaaaaaaaaaaaaa\xF0\x9F\x93\x81x");  // 15 + pair + 1 = 18 units
    const auto chunks = world.log(Kind::text);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].text, "aaaaaaaaaaaaaaa");
    EXPECT_EQ(chunks[1].text, "\xF0\x9F\x93\x81x");
}

TEST_F(InputFixture, InjectionThatLandsAtOnceTypesOnce) {
    world.setAttribute(field, "AXValue", AXText{"~/Desktop"});
    const double start = loop.now();
    EXPECT_TRUE(loop.runTask(input.injectGoToPath("/tmp", fieldRef(), host, std::nullopt)));
    EXPECT_EQ(world.text(field), "/tmp") << "the old text was cleared first";
    EXPECT_EQ(count(Kind::text), 1u);
    EXPECT_EQ(count(Kind::key), 0u);
    EXPECT_NEAR(loop.now() - start, 0.115, 1e-9);
}

TEST_F(InputFixture, InjectionThatMissesSelectsDeletesAndTypesAgain) {
    auto run = spawn(loop, input.injectGoToPath("/tmp", fieldRef(), host, std::nullopt));
    loop.runUntilIdle();  // cleared; now in the first pause
    // The sheet's completion fills the field behind our back.
    world.setAttribute(field, "AXValue", AXText{"/Users"});
    world.setAttribute(field, "AXSelectedTextRange", AXRange{6, 0});
    loop.advance(1.0);
    ASSERT_TRUE(run.isDone());
    EXPECT_TRUE(run.result());
    EXPECT_EQ(world.text(field), "/tmp");

    const auto keys = world.log(Kind::key);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keyCode, KeyCode::a);
    EXPECT_EQ(keys[0].flags, KeyFlag::command);
    EXPECT_EQ(keys[1].keyCode, KeyCode::deleteKey);
    EXPECT_EQ(keys[1].flags, 0u);
    EXPECT_EQ(count(Kind::text), 2u);
}

TEST_F(InputFixture, FocusLeavingTheFieldDuringAPauseStopsWithoutPosting) {
    auto run = spawn(loop, input.injectGoToPath("/tmp", fieldRef(), host, std::nullopt));
    loop.runUntilIdle();
    world.focus(button);
    loop.advance(1.0);
    ASSERT_TRUE(run.isDone());
    EXPECT_FALSE(run.result());
    EXPECT_EQ(count(Kind::text), 0u);

    world.focus(field);
    world.activate(other);
    EXPECT_FALSE(loop.runTask(input.injectGoToPath("/tmp", fieldRef(), host, std::nullopt)))
        << "another application in front";
    EXPECT_EQ(count(Kind::write), 1u) << "only the first run's clearing write";
}

TEST_F(InputFixture, CancelledPauseEndsEarlyWithoutAnErrorAndZeroOnlyYields) {
    CancelSource source;
    auto paused = spawn(loop, input.sleep(5.0, source.token()));
    loop.advance(1.0);
    EXPECT_FALSE(paused.isDone());
    source.cancel();
    loop.runUntilIdle();
    ASSERT_TRUE(paused.isDone());
    EXPECT_FALSE(paused.failed());
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);

    auto zero = spawn(loop, input.sleep(0));
    loop.runUntilIdle();
    EXPECT_TRUE(zero.isDone());
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);
}

TEST_F(InputFixture, RecentClickGivesThePointerOnlyForAFreshClickWithoutKeysAfter) {
    const double since = loop.clock().now();
    loop.advance(1.0);
    world.userClick(AXPoint{10, 20});
    loop.advance(0.5);
    ASSERT_TRUE(input.recentClick(since));
    EXPECT_EQ(*input.recentClick(since), (AXPoint{10, 20}));
    EXPECT_FALSE(input.recentClick(loop.clock().now() - 0.2)) << "the click was before since";
    world.userPressKey(KeyCode::a);
    EXPECT_FALSE(input.recentClick(since)) << "a key after the click";

    world.userClick(AXPoint{30, 40});
    loop.advance(0.7);
    EXPECT_FALSE(input.recentClick(since)) << "0.7 s ago";
}

}  // namespace
}  // namespace wayrune
