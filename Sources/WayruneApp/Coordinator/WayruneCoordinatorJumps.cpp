// The bar's status line, and the jumps and undo the user asks for on the bar.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

void setStatus(std::optional<HUDState>& state, const HUDStatus& status) {
    if (state) {
        state->statusMessage = status.text;
        state->statusIsWarning = status.isWarning;
    }
}

std::optional<std::string> normalizedOrNone(const std::string& directory,
                                            const FileSystemProbe& probe) {
    std::string normalized = PathUtilities::normalizeDirectory(directory, probe);
    if (normalized.empty()) {
        return std::nullopt;
    }
    return normalized;
}

bool undoable(const std::optional<UndoEntry>& entry) {
    return entry && entry->previousDirectory.has_value();
}

}  // namespace

void WayruneCoordinator::updateHUDStatus(const Uuid& panelID, const HUDStatus& status) {
    ActivePanelSession* session = sessions_.find(panelID);
    if (!session) {
        return;
    }
    setStatus(session->hudState, status);
    publishSession(panelID);
}

void WayruneCoordinator::publishSession(const Uuid& panelID) {
    const ActivePanelSession* session = sessions_.find(panelID);
    auto& hud = *dependencies_.floatingHUD;
    if (session && focusedPanelID_ == panelID && session->hudState && hud.isVisible()) {
        hud.update(*session->hudState);
    }
}

void WayruneCoordinator::performManualJump(const Uuid& panelID, const std::string& path) {
    if (!sessions_.contains(panelID)) {
        return;
    }
    std::string target = PathUtilities::normalizeDirectory(path, runtime_.probe);
    // The protection the user had when choosing the folder, whatever happens meanwhile.
    const bool protectFilename = settingsStore_->settings().protectFilename;
    startDetached(runManualJump(weak_from_this(), panelID, std::move(target), protectFilename));
}

Task<void> WayruneCoordinator::runManualJump(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                             std::string target, bool protectFilename) {
    std::shared_ptr<PanelBridgeProtocol> bridge;
    if (auto self = weak.lock()) {
        bridge = self->dependencies_.panelBridge;
    } else {
        co_return;
    }
    // A jump the user asked for goes ahead while they type.
    const JumpOutcome outcome = co_await bridge->jump(panelID, target, protectFilename, false);
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    ActivePanelSession* session = self->sessions_.find(panelID);
    if (!session) {
        co_return;  // the dialog went meanwhile; its answer no longer matters
    }
    const FileSystemProbe& probe = self->runtime_.probe;
    if (const auto* succeeded = outcome.get<JumpOutcome::Succeeded>()) {
        const std::string name = PathUtilities::displayName(succeeded->directory, probe);
        session->currentDirectory = normalizedOrNone(succeeded->directory, probe);
        if (succeeded->undo) {
            self->settingsStore_->recordManualJump();
        }
        const bool canUndo =
            undoable(succeeded->undo ? succeeded->undo : bridge->undoEntry(panelID));
        if (session->hudState) {
            session->hudState->canUndo = canUndo;
        }
        std::string lostName;
        if (succeeded->undo && succeeded->undo->filename) {
            lostName = unicode::trimWhiteSpace(succeeded->undo->filename->value);
        }
        if (succeeded->filenameRestored) {
            setStatus(session->hudState,
                      HUDStatus::info(L10n("Jumped to " + name + " · Filename protected",
                                           "已跳转至 " + name + " · 文件名已保护")));
        } else if (!lostName.empty()) {
            setStatus(session->hudState, HUDStatus::warning(L10n(
                                             "Switched to " + name + ", but filename “" + lostName +
                                                 "” could not be restored — check before saving",
                                             "已切换至 " + name + "，但原文件名「" + lostName +
                                                 "」未能自动写回，保存前请核对")));
        } else {
            setStatus(session->hudState,
                      HUDStatus::info(L10n("Jumped to " + name, "已跳转至 " + name)));
        }
        self->logVerbose([&] {
            return std::string("Manual jump succeeded (filenameRestored=") +
                   boolText(succeeded->filenameRestored) + ")";
        });
    } else if (const auto* unavailable = outcome.get<JumpOutcome::TargetUnavailable>()) {
        const std::string name = PathUtilities::displayName(unavailable->directory, probe);
        setStatus(session->hudState,
                  HUDStatus::warning(L10n("Folder unavailable: " + name, "目录不可用：" + name)));
    } else if (const auto* undone = outcome.get<JumpOutcome::Undone>()) {
        const std::string name = PathUtilities::displayName(undone->directory, probe);
        session->currentDirectory = normalizedOrNone(undone->directory, probe);
        if (session->hudState) {
            session->hudState->canUndo = undoable(bridge->undoEntry(panelID));
        }
        setStatus(session->hudState,
                  HUDStatus::info(L10n("Reverted to " + name, "已撤回至 " + name)));
    } else if (const auto* failed = outcome.get<JumpOutcome::Failed>()) {
        setStatus(session->hudState, HUDStatus::warning(L10n("Jump failed: " + failed->reason,
                                                             "跳转失败：" + failed->reason)));
        self->logVerbose([&] { return "Manual jump failed: " + failed->reason; });
    } else if (outcome.get<JumpOutcome::CancelledUserTyping>()) {
        setStatus(session->hudState, HUDStatus::warning(L10n("Typing detected — jump cancelled",
                                                             "检测到正在输入，已取消跳转")));
    } else {
        if (self->focusedPanelID_ == panelID) {
            self->dependencies_.floatingHUD->hide();
        }
        co_return;
    }
    self->publishSession(panelID);
}

void WayruneCoordinator::performUndo(const Uuid& panelID) {
    if (!sessions_.contains(panelID)) {
        return;
    }
    startDetached(runUndo(weak_from_this(), panelID));
}

Task<void> WayruneCoordinator::runUndo(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID) {
    std::shared_ptr<PanelBridgeProtocol> bridge;
    if (auto self = weak.lock()) {
        bridge = self->dependencies_.panelBridge;
    } else {
        co_return;
    }
    const JumpOutcome outcome = co_await bridge->undoLastJump(panelID);
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    ActivePanelSession* session = self->sessions_.find(panelID);
    if (!session) {
        co_return;
    }
    const FileSystemProbe& probe = self->runtime_.probe;
    std::optional<std::string> backTo;
    if (const auto* succeeded = outcome.get<JumpOutcome::Succeeded>()) {
        backTo = succeeded->directory;
    } else if (const auto* undone = outcome.get<JumpOutcome::Undone>()) {
        backTo = undone->directory;
    }
    if (backTo) {
        const std::string name = PathUtilities::displayName(*backTo, probe);
        session->currentDirectory = normalizedOrNone(*backTo, probe);
        if (session->hudState) {
            session->hudState->canUndo = undoable(bridge->undoEntry(panelID));
        }
        setStatus(session->hudState,
                  HUDStatus::info(L10n("Undone — back to " + name, "已撤销，返回 " + name)));
        const bool remaining = session->hudState && session->hudState->canUndo;
        self->logVerbose([&] {
            return std::string("Undo succeeded (remainingCanUndo=") + boolText(remaining) + ")";
        });
    } else if (const auto* unavailable = outcome.get<JumpOutcome::TargetUnavailable>()) {
        const std::string name = PathUtilities::displayName(unavailable->directory, probe);
        setStatus(session->hudState, HUDStatus::warning(L10n("Previous folder unavailable: " + name,
                                                             "原目录不可用：" + name)));
    } else if (const auto* failed = outcome.get<JumpOutcome::Failed>()) {
        setStatus(session->hudState, HUDStatus::warning(L10n("Undo failed: " + failed->reason,
                                                             "撤销失败：" + failed->reason)));
    } else if (outcome.get<JumpOutcome::CancelledUserTyping>()) {
        setStatus(session->hudState, HUDStatus::warning(L10n("Typing detected — undo paused",
                                                             "检测到正在输入，已暂停撤销")));
    } else {
        if (self->focusedPanelID_ == panelID) {
            self->dependencies_.floatingHUD->hide();
        }
        co_return;
    }
    self->publishSession(panelID);
}

}  // namespace wayrune
