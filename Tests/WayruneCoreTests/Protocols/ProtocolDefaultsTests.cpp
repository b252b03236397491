#include "WayruneCore/Protocols/PanelBridgeProtocol.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

// A bridge that provides only what it must: the three-argument jump and no demo flag.
class MinimalBridge final : public PanelBridgeProtocol {
public:
    using PanelBridgeProtocol::jump;

    struct Call {
        Uuid panelID;
        std::string path;
        bool protectFilename;
    };
    std::vector<Call> calls;
    bool userTyping = true;

    bool isRunning() const override { return true; }
    std::optional<ActivePanelInfo> activePanel() const override { return std::nullopt; }
    std::optional<HostAppInfo> lastHostApp() const override { return std::nullopt; }
    void setEventHandler(EventHandler) override {}
    void start() override {}
    void stop() override {}
    std::optional<FilenameSnapshot> snapshotFilename(const Uuid&) override { return std::nullopt; }
    bool isUserTyping(const Uuid&, double) override { return userTyping; }
    Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename) override {
        calls.push_back({panelID, path, protectFilename});
        co_return JumpOutcome::succeeded(path, std::nullopt, protectFilename);
    }
    Task<JumpOutcome> undoLastJump(Uuid) override { co_return JumpOutcome::panelGone(); }
    std::optional<UndoEntry> undoEntry(const Uuid&) const override { return std::nullopt; }
};

TEST(PanelBridgeProtocol, FourArgumentJumpForwardsAndIgnoresTheTypingGuard) {
    VirtualLoop loop;
    MinimalBridge bridge;
    PanelBridgeProtocol& contract = bridge;
    const Uuid panel = *Uuid::fromText("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    // The user is typing and the caller asks to respect the guard: the default still jumps.
    const auto outcome = loop.runTask(contract.jump(panel, "/Users/me/Documents", true, true));
    EXPECT_EQ(outcome, JumpOutcome::succeeded("/Users/me/Documents", std::nullopt, true));
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].panelID, panel);
    EXPECT_EQ(bridge.calls[0].path, "/Users/me/Documents");
    EXPECT_TRUE(bridge.calls[0].protectFilename);

    // Callable on the implementation itself too.
    loop.runTask(bridge.jump(panel, "/tmp", false, false));
    EXPECT_FALSE(bridge.calls.at(1).protectFilename);

    contract.setSelfDemoPanelActive(true);  // the default does nothing, and does not throw
}

}  // namespace
}  // namespace wayrune
