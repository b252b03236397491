#include "SettingsUI/Pages/Overview/OverviewPermissionsModel.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {
namespace {

struct TargetName {
    std::string_view lowerCasedIdentifier;
    std::string_view english;
    std::string_view chinese;
};

constexpr std::array targetNames{
    TargetName{"com.apple.finder", "File Manager", "文件管理器"},
    TargetName{"com.google.chrome", "Chrome", "Chrome"},
    TargetName{"com.google.chrome.canary", "Chrome Canary", "Chrome Canary"},
    TargetName{"com.google.chrome.beta", "Chrome Beta", "Chrome Beta"},
    TargetName{"com.google.chrome.dev", "Chrome Dev", "Chrome Dev"},
    TargetName{"org.chromium.chromium", "Chromium", "Chromium"},
    TargetName{"com.apple.safari", "Safari", "Safari"},
    TargetName{"com.apple.safaritechnologypreview", "Safari TP", "Safari TP"},
    TargetName{"company.thebrowser.browser", "Arc", "Arc"},
    TargetName{"company.thebrowser.dia", "Dia", "Dia"},
    TargetName{"com.microsoft.edgemac", "Edge", "Edge"},
    TargetName{"com.microsoft.edgemac.beta", "Edge Beta", "Edge Beta"},
    TargetName{"com.microsoft.edgemac.dev", "Edge Dev", "Edge Dev"},
    TargetName{"com.microsoft.edgemac.canary", "Edge Canary", "Edge Canary"},
    TargetName{"com.brave.browser", "Brave", "Brave"},
    TargetName{"com.brave.browser.beta", "Brave Beta", "Brave Beta"},
    TargetName{"com.brave.browser.nightly", "Brave Nightly", "Brave Nightly"},
    TargetName{"com.vivaldi.vivaldi", "Vivaldi", "Vivaldi"},
    TargetName{"com.vivaldi.vivaldi.snapshot", "Vivaldi Snapshot", "Vivaldi Snapshot"},
};

// Bundle identifiers are ASCII; other bytes are left alone.
std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return result;
}

}  // namespace

std::string OverviewPermissionsModel::title() {
    return L10n("Overview & Permissions", "概览与权限诊断");
}

std::string OverviewPermissionsModel::subtitle() {
    return L10n(
        "100% on-device memory: only Accessibility is required on first install — zero Screen "
        "Recording prompts.",
        "Wayrune 100% 纯本地运行：首装仅需「辅助功能」即可工作，零录屏权限打扰。");
}

std::string OverviewPermissionsModel::refreshTitle() {
    return L10n("Refresh", "刷新检测");
}

TagPillContent OverviewPermissionsModel::serviceStatusPill() const {
    if (store_.isStorageDegraded()) {
        return {L10n("Storage Safe Mode", "存储安全模式"), ThemeColor::red,
                "externaldrive.badge.exclamationmark"};
    }
    if (store_.isServicePaused.get()) {
        return {L10n("Paused", "已暂停"), ThemeColor::orange, "pause.circle.fill"};
    }
    if (store_.permissionReport->isCoreReady()) {
        if (store_.isServiceRunning.get()) {
            return {L10n("Active", "服务运行中"), ThemeColor::green, "checkmark.circle.fill"};
        }
        return {L10n("Ready", "权限已就绪"), ThemeColor::green, "checkmark.circle.fill"};
    }
    return {L10n("Accessibility Needed", "需授予辅助功能"), ThemeColor::orange,
            "exclamationmark.triangle.fill"};
}

bool OverviewPermissionsModel::isRefreshEnabled() const {
    return !store_.isRefreshing.get();
}

void OverviewPermissionsModel::refresh() {
    store_.start(store_.refreshAll());
}

std::optional<StorageDegradedCardContent> OverviewPermissionsModel::storageDegradedCard() const {
    if (!store_.isStorageDegraded()) {
        return std::nullopt;
    }
    const std::string directory = WayruneConstants::applicationSupportDirectory().string();
    StorageDegradedCardContent card;
    card.title = L10n("Local Database Unavailable — Safe Mode Active",
                      "本地规则数据库无法打开 · 已进入安全保护模式");
    card.message = L10n(
        "Wayrune could not open " + directory +
            "/memory.sqlite. To ensure your saved blacklist rules are never bypassed, automatic "
            "jumping and new rule learning are paused until disk access is restored. Manual HUD "
            "folder chips remain usable.",
        "未能打开 " + directory +
            "/memory.sqlite。为防止原数据库中的黑名单被绕过，已自动暂停自动跳转与路径学习；悬浮条手"
            "动目录快选仍可正常使用，请检查磁盘空间与目录读写权限后重启 Wayrune。");
    const auto& reason = store_.storageDegradedReason();
    if (reason && !reason->empty()) {
        card.reason = *reason;
    }
    return card;
}

std::vector<StatCardContent> OverviewPermissionsModel::statCards() const {
    const auto& rules = store_.rules.get();
    const auto pinned = std::count_if(rules.begin(), rules.end(),
                                      [](const MemoryRule& rule) { return rule.isPinned; });
    const std::string pinnedText = std::to_string(pinned);
    const std::string jumpsText = std::to_string(store_.savedJumpsCount.get());
    return {
        {L10n("Remembered Rules", "已记忆规则"), std::to_string(rules.size()),
         L10n(pinnedText + " pinned · " + jumpsText + " jumps saved",
              "含 " + pinnedText + " 条钉选 · 已省 " + jumpsText + " 次翻找"),
         "folder.badge.gearshape", ThemeColor::accent},
        {L10n("Favorites", "收藏夹目录"), std::to_string(store_.favorites->size()),
         L10n("1-click jump from HUD", "悬浮条一键直达"), "star.fill", ThemeColor::yellow},
        {L10n("Blacklist", "黑名单屏蔽"), std::to_string(store_.blacklist->size()),
         L10n("Private windows skipped", "无痕窗口自动跳过"), "eye.slash.fill",
         ThemeColor::secondary},
    };
}

std::string OverviewPermissionsModel::permissionsCardTitle() {
    return L10n("Desktop Permissions", "系统权限状态");
}

std::string OverviewPermissionsModel::permissionsCardSubtitle() {
    return L10n(
        "Least-privilege design: Accessibility powers dialog jumping and reads browser "
        "addresses without extensions, and Screen Recording stays off unless you opt in.",
        "按最小权限原则分层授权：辅助功能负责弹窗跳转并免插件读取浏览器网址，录屏权限默认关闭。");
}

bool OverviewPermissionsModel::isRecognitionOn() const {
    return store_.settings().enableWeChatOCR;
}

std::vector<PermissionRowContent> OverviewPermissionsModel::permissionRows() const {
    const PermissionReport& report = store_.permissionReport.get();

    PermissionRowContent accessibility;
    accessibility.kind = PermissionKind::accessibility;
    accessibility.title = L10n("Accessibility", "辅助功能 (Accessibility)");
    accessibility.requirementTag = {L10n("Required", "必需"), ThemeColor::blue, {}};
    accessibility.description = L10n(
        "Detects system Open/Save dialogs, docks the floating bar, and jumps to folders while "
        "protecting preset filenames.",
        "实时感知系统「打开 / 保存」弹窗位置、识别场景并执行保护文件名的无感目录跳转。");
    accessibility.missing = report.accessibilityRequirements;
    accessibility.state = report.stateFor(PermissionKind::accessibility);
    accessibility.primaryActionTitle = PlatformWords::turnOnAccessibility();

    PermissionRowContent automation;
    automation.kind = PermissionKind::automation;
    automation.title = L10n("Automation", "自动化 (Automation)");
    // The palette has no teal; the accent colour stands in for it.
    automation.requirementTag = {L10n("Browsers", "浏览器增强"), ThemeColor::accent, {}};
    automation.description = L10n(
        "Nothing to grant here: the active tab's address in Firefox and Chromium is read "
        "through Accessibility — no browser extension needed, private windows ignored.",
        "此平台无需授权：通过辅助功能免插件读取 Firefox 与 Chromium "
        "当前标签页网址，并自动过滤无痕窗口。");
    automation.state = report.stateFor(PermissionKind::automation);
    automation.primaryActionTitle = L10n("Request", "请求授权");

    PermissionRowContent screen;
    screen.kind = PermissionKind::screenRecording;
    screen.title = L10n("Screen Recording", "屏幕录制 (Screen Recording)");
    screen.requirementTag = {
        L10n("Optional · Off by Default", "按需可选 · 首装零录屏权限"), ThemeColor::secondary, {}};
    if (isRecognitionOn()) {
        screen.description = L10n(
            "On-device WeChat / WeCom / Lark header OCR is enabled. Captures a tiny title strip "
            "in RAM only — never saved to disk or uploaded.",
            "已开启微信 4.x / 企业微信 / 飞书主窗深度 OCR，仅在内存中识别聊天顶栏极小区域，不写"
            "盘、不联网。");
        screen.state = report.stateFor(PermissionKind::screenRecording);
        screen.primaryActionTitle = L10n("Request", "请求录屏权限");
    } else {
        screen.description = L10n(
            "Disabled by default and not required. Only needed if you opt in to WeChat / WeCom / "
            "Lark main-window title OCR in Preferences.",
            "当前未开启微信 / 企微 / 飞书深度 OCR，无需此权限。如需识别微信 4.x "
            "或飞书主窗会话，请前往「偏好与 IM 识别」确认隐私说明后按需开启。");
        // Without recognition the permission is not needed, whatever the system says.
        screen.state = PermissionGrantState::notRequired;
        screen.primaryActionTitle = L10n("Configure", "前往偏好配置");
    }

    std::vector<PermissionRowContent> rows{std::move(accessibility), std::move(automation),
                                           std::move(screen)};
    for (auto& row : rows) {
        row.badge = SettingsFormatters::permissionBadge(row.state);
        // Nothing on this desktop grants Automation, and it has no privacy pane to open
        // for any kind: only buttons that do something show.
        row.showsPrimaryAction =
            row.state != PermissionGrantState::granted && row.kind != PermissionKind::automation;
        row.showsOpenSettings = false;
    }
    return rows;
}

std::string OverviewPermissionsModel::detectedLabel() {
    return L10n("Detected:", "已检测目标：");
}

std::vector<TagPillContent> OverviewPermissionsModel::automationTargetPills() const {
    // The report's map is already ordered by identifier, byte by byte.
    std::vector<TagPillContent> pills;
    for (const auto& [identifier, state] : store_.permissionReport->automationTargets) {
        const PermissionBadge badge = SettingsFormatters::permissionBadge(state);
        pills.push_back(
            {automationTargetDisplayName(identifier) + " · " + badge.label, badge.color, {}});
    }
    return pills;
}

void OverviewPermissionsModel::primaryAction(PermissionKind kind) {
    if (kind == PermissionKind::screenRecording && !isRecognitionOn()) {
        store_.selectedSection = SettingsSection::preferences;
        return;
    }
    store_.start(store_.requestPermission(kind));
}

void OverviewPermissionsModel::openSystemSettings(PermissionKind kind) {
    store_.start(store_.openSystemSettings(kind));
}

std::string OverviewPermissionsModel::automationTargetDisplayName(
    std::string_view bundleIdentifier) {
    const std::string lowered = asciiLowercased(bundleIdentifier);
    for (const auto& name : targetNames) {
        if (name.lowerCasedIdentifier == lowered) {
            return L10n(name.english, name.chinese);
        }
    }
    return std::string(bundleIdentifier);
}

}  // namespace wayrune
