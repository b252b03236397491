#include "Support/Core/FakePanelBridge.hpp"

namespace wayrune {

FakePanelBridge::FakePanelBridge(MainLoop& loop) : loop_(loop) {}

void FakePanelBridge::setEventHandler(EventHandler handler) {
    handler_ = std::move(handler);
}

void FakePanelBridge::start() {
    ++startCalls;
    if (startError) {
        throw *startError;
    }
    running = true;
}

void FakePanelBridge::stop() {
    ++stopCalls;
    running = false;
}

std::optional<FilenameSnapshot> FakePanelBridge::snapshotFilename(const Uuid& panelID) {
    filenameCalls.push_back(panelID);
    auto found = filenames.find(panelID);
    return found == filenames.end() ? std::nullopt : std::optional(found->second);
}

bool FakePanelBridge::isUserTyping(const Uuid& panelID, double within) {
    typingCalls.push_back({panelID, within});
    return userTyping;
}

Task<JumpOutcome> FakePanelBridge::jump(Uuid panelID, std::string path, bool protectFilename) {
    jumpCalls.push_back({panelID, std::move(path), protectFilename, std::nullopt});
    return jumps.answer(loop_);
}

Task<JumpOutcome> FakePanelBridge::jump(Uuid panelID, std::string path, bool protectFilename,
                                        bool respectTypingGuard) {
    jumpCalls.push_back({panelID, std::move(path), protectFilename, respectTypingGuard});
    return jumps.answer(loop_);
}

Task<JumpOutcome> FakePanelBridge::undoLastJump(Uuid panelID) {
    undoCalls.push_back(panelID);
    return undos.answer(loop_);
}

std::optional<UndoEntry> FakePanelBridge::undoEntry(const Uuid& panelID) const {
    auto found = undoEntries.find(panelID);
    return found == undoEntries.end() ? std::nullopt : std::optional(found->second);
}

bool FakePanelBridge::emit(const PanelEvent& event) {
    if (!handler_) {
        return false;
    }
    // A copy, so a handler that replaces itself finishes this event.
    auto handler = handler_;
    handler(event);
    return true;
}

}  // namespace wayrune
