#include "WayruneApp/StatusMenu/StatusPresentation.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

ServiceState serviceState(const std::optional<ServiceFlags>& flags) {
    if (!flags)
        return ServiceState::notRunning;
    if (flags->isPaused)
        return ServiceState::paused;
    if (flags->needsAccessibilityPermission)
        return ServiceState::accessibilityRequired;
    return flags->isRunning ? ServiceState::active : ServiceState::notRunning;
}

StatusPresentation makeStatusPresentation(
    const std::optional<ServiceFlags>& flags,
    const std::optional<std::string>& availableUpdateVersion) {
    StatusPresentation presentation;
    presentation.state = serviceState(flags);
    presentation.pauseTitle = L10n("Pause Path Memory", "暂停路径记忆");
    switch (presentation.state) {
        case ServiceState::paused:
            presentation.statusText = L10n("Wayrune · Paused", "Wayrune · 已暂停");
            presentation.symbolName = "folder.badge.minus";
            presentation.pauseTitle = L10n("Resume Path Memory", "恢复路径记忆");
            presentation.drawnDisabled = true;
            break;
        case ServiceState::accessibilityRequired:
            presentation.statusText =
                L10n("Wayrune · Accessibility Required", "Wayrune · 需授予辅助功能权限");
            presentation.symbolName = "exclamationmark.triangle";
            break;
        case ServiceState::notRunning:
            presentation.statusText = L10n("Wayrune · Not Running", "Wayrune · 未运行");
            presentation.symbolName = "folder.badge.questionmark";
            break;
        case ServiceState::active:
            presentation.statusText = L10n("Wayrune · Active", "Wayrune · 运行中");
            presentation.symbolName = "folder.badge.gearshape";
            break;
    }
    presentation.settingsTitle = L10n("Rules & Settings…", "打开规则与设置…");
    presentation.permissionsTitle = L10n("Permissions & Diagnostics…", "权限诊断…");
    presentation.onboardingTitle = L10n("Show Onboarding…", "重新查看引导…");
    presentation.aboutTitle = L10n("About Wayrune", "关于 Wayrune");
    presentation.quitTitle = L10n("Quit Wayrune", "退出 Wayrune");
    if (availableUpdateVersion) {
        presentation.updateTitle = L10n("Update Available: v" + *availableUpdateVersion + "…",
                                        "发现新版本 v" + *availableUpdateVersion + "…");
    }
    return presentation;
}

}  // namespace wayrune
