#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Support/Core/ScriptedReply.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Protocols/PanelBridgeProtocol.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

// A dialog bridge a test plays: it sets what the bridge knows (`running`, `panel`,
// `host`, file names, undo entries, typing), delivers events with `emit`, and scripts
// the jumps and undo through `jumps` and `undos` (both `failed("unscripted")` unless
// told otherwise; hold them to finish a jump later). Every call is logged.
class FakePanelBridge final : public PanelBridgeProtocol {
public:
    struct JumpCall {
        Uuid panelID;
        std::string path;
        bool protectFilename = false;
        // Absent for a three-argument call.
        std::optional<bool> respectTypingGuard;
        bool operator==(const JumpCall&) const = default;
    };
    struct TypingCall {
        Uuid panelID;
        double within = 0;
        bool operator==(const TypingCall&) const = default;
    };

    // `loop` must outlive the fake; held jumps resume on it.
    explicit FakePanelBridge(MainLoop& loop);

    bool isRunning() const override { return running; }
    std::optional<ActivePanelInfo> activePanel() const override { return panel; }
    std::optional<HostAppInfo> lastHostApp() const override { return host; }
    void setEventHandler(EventHandler handler) override;
    // Throws `startError` when set, else starts.
    void start() override;
    void stop() override;
    std::optional<FilenameSnapshot> snapshotFilename(const Uuid& panelID) override;
    bool isUserTyping(const Uuid& panelID, double within) override;
    Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename) override;
    Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename,
                           bool respectTypingGuard) override;
    Task<JumpOutcome> undoLastJump(Uuid panelID) override;
    std::optional<UndoEntry> undoEntry(const Uuid& panelID) const override;
    void setSelfDemoPanelActive(bool active) override { selfDemoActive.push_back(active); }

    // Hands `event` to the handler, as the bridge would on the main thread. Returns false
    // when no handler is set.
    bool emit(const PanelEvent& event);
    bool hasEventHandler() const { return static_cast<bool>(handler_); }

    // What the bridge knows.
    bool running = false;
    std::optional<ActivePanelInfo> panel;
    std::optional<HostAppInfo> host;
    std::map<Uuid, FilenameSnapshot> filenames;
    std::map<Uuid, UndoEntry> undoEntries;
    bool userTyping = false;
    std::optional<WayruneError> startError;

    ScriptedReply<JumpOutcome> jumps{JumpOutcome::failed("unscripted")};
    ScriptedReply<JumpOutcome> undos{JumpOutcome::failed("unscripted")};

    // The log.
    int startCalls = 0;
    int stopCalls = 0;
    std::vector<JumpCall> jumpCalls;
    std::vector<Uuid> undoCalls;
    std::vector<TypingCall> typingCalls;
    std::vector<Uuid> filenameCalls;
    std::vector<bool> selfDemoActive;

private:
    MainLoop& loop_;
    EventHandler handler_;
};

}  // namespace wayrune
