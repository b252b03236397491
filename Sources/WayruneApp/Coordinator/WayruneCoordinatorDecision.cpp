// How a dialog's first decision and status are chosen, and what an automatic jump's
// outcome makes of them. Pure functions.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

bool isOwnBundleID(std::string_view bundleID) {
    return bundleID == WayruneConstants::bundleIdentifier ||
           bundleID == WayruneConstants::productionBundleIdentifier ||
           bundleID == WayruneConstants::sandboxBundleIdentifier;
}

HUDStatus typingDowngrade() {
    return HUDStatus::warning(
        L10n("Typing detected — downgraded to suggestion", "检测到正在打字，已降级为建议"));
}

}  // namespace

WayruneCoordinator::Verdict WayruneCoordinator::initialVerdict(const AppearanceFacts& facts) {
    const ContextSnapshot& snapshot = facts.snapshot;
    const ResolutionResult& resolution = facts.resolution;
    const auto skip = [](std::string english, std::string chinese) {
        return Verdict{TriggerDecision::skip, HUDStatus::info(L10n(english, chinese))};
    };
    if (isOwnBundleID(facts.hostBundleID)) {
        return skip("Onboarding demo · Click any folder chip or press " +
                        PlatformWords::shortcut(1) + " to test instant jump",
                    "引导演示模式 · 点击目录胶囊或按 " + PlatformWords::shortcut(1) +
                        " 体验瞬跳与文件名保护");
    }
    if (snapshot.isPrivate) {
        return skip("Private window · Folder will not be recorded", "无痕窗口 · 不会记录目录");
    }
    if (!snapshot.isRecordable()) {
        if (facts.offerRecognition) {
            return skip("Chat title hidden — enable opt-in local OCR to remember per chat",
                        "未识别当前聊天会话 · 可点击右侧按钮开启本地顶栏识别");
        }
        if (snapshot.category == AppCategory::instantMessaging) {
            return skip("Unrecognized chat · Auto-jump & learning paused",
                        "未识别当前会话 · 不自动跳转或记忆");
        }
        return skip("Unrecognized website · Auto-jump & learning paused",
                    "未识别当前网站 · 不自动跳转或记忆");
    }
    if (resolution.isBlacklisted) {
        return skip("This context is on your blacklist", "该上下文已加入黑名单");
    }
    if (facts.isStorageDegraded) {
        return Verdict{resolution.best ? TriggerDecision::suggestOnly : TriggerDecision::skip,
                       HUDStatus::warning(
                           L10n("Storage safe mode · Auto-jump & learning paused to protect your "
                                "blacklist",
                                "本地规则库异常 · 已暂停自动跳转与学习以保护黑名单"))};
    }
    Verdict verdict{resolution.decision(facts.autoJumpAllowed), std::nullopt};
    if (verdict.decision == TriggerDecision::autoJump) {
        return verdict;
    }
    if (verdict.decision == TriggerDecision::suggestOnly && resolution.isBorrowed) {
        verdict.status = HUDStatus::info(
            facts.action == PanelActionType::open
                ? L10n("Borrowed Save folder (click to jump)", "借用保存侧记忆目录（点击一键前往）")
                : L10n("Borrowed Open folder (click to jump)",
                       "借用打开侧记忆目录（点击一键前往）"));
    } else if (resolution.usedFallbackForUnavailable) {
        verdict.status = HUDStatus::info(L10n("Original folder unavailable — fallback suggested",
                                              "原记忆目录暂不可用，已提供可用回退建议"));
    }
    return verdict;
}

std::optional<WayruneCoordinator::AutoJumpResult> WayruneCoordinator::autoJumpResult(
    const JumpOutcome& outcome, const std::string& name, const ResolutionResult& resolution,
    PanelActionType action, const std::optional<UndoEntry>& bridgeUndoEntry) {
    AutoJumpResult result;
    if (const auto* succeeded = outcome.get<JumpOutcome::Succeeded>()) {
        result.decision = TriggerDecision::autoJump;
        result.newDirectory = PathUtilities::normalizeDirectory(succeeded->directory);
        const auto& undo = succeeded->undo ? succeeded->undo : bridgeUndoEntry;
        result.canUndo = undo && undo->previousDirectory.has_value();
        std::string lostName;
        if (!succeeded->filenameRestored && succeeded->undo && succeeded->undo->filename) {
            lostName = unicode::trimWhiteSpace(succeeded->undo->filename->value);
        }
        if (!lostName.empty()) {
            // The jump moved the dialog but lost the name it proposed: not a saved jump.
            result.status = HUDStatus::warning(L10n(
                "Switched to " + name + ", but filename “" + lostName +
                    "” could not be restored — check before saving",
                "已切换至 " + name + "，但原文件名「" + lostName + "」未能自动写回，保存前请核对"));
            return result;
        }
        result.countsAsAutoJump = succeeded->undo.has_value();
        if (succeeded->filenameRestored) {
            result.status = HUDStatus::info(L10n("Auto-jumped to " + name + " · Filename protected",
                                                 "已自动跳转至 " + name + " · 文件名已保护"));
        } else if (resolution.usedFallbackForUnavailable) {
            result.status = HUDStatus::info(L10n("Original folder unavailable — jumped to " + name,
                                                 "原目录不可用，已回退跳转至 " + name));
        } else if (resolution.isBorrowed) {
            result.status =
                HUDStatus::info(action == PanelActionType::open
                                    ? L10n("Borrowed Save folder — auto-jumped to " + name,
                                           "已借用保存目录自动跳转")
                                    : L10n("Borrowed Open folder — auto-jumped to " + name,
                                           "已借用打开目录自动跳转"));
        } else {
            result.status = HUDStatus::info(L10n("Auto-jumped to " + name, "已自动跳转至 " + name));
        }
        return result;
    }
    if (const auto* unavailable = outcome.get<JumpOutcome::TargetUnavailable>()) {
        const std::string folder = PathUtilities::displayName(unavailable->directory);
        result.status =
            HUDStatus::warning(L10n("Folder unavailable: " + folder, "目标目录不可用：" + folder));
        return result;
    }
    if (const auto* undone = outcome.get<JumpOutcome::Undone>()) {
        result.decision = TriggerDecision::autoJump;
        result.newDirectory = PathUtilities::normalizeDirectory(undone->directory);
        result.canUndo = bridgeUndoEntry && bridgeUndoEntry->previousDirectory.has_value();
        return result;
    }
    if (const auto* failed = outcome.get<JumpOutcome::Failed>()) {
        result.status = HUDStatus::warning(L10n("Auto-jump did not finish: " + failed->reason,
                                                "自动跳转未完成：" + failed->reason));
        return result;
    }
    if (outcome.get<JumpOutcome::CancelledUserTyping>()) {
        result.status = typingDowngrade();
        return result;
    }
    return std::nullopt;  // panelGone
}

}  // namespace wayrune
