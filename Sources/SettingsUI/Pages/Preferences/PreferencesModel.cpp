#include "SettingsUI/Pages/Preferences/PreferencesModel.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

std::string PreferencesModel::title() {
    return L10n("Preferences & IM Recognition", "偏好设置与 IM 识别");
}

std::string PreferencesModel::subtitle() {
    return L10n(
        "Customize auto-jump behavior, read/write borrowing, HUD docking, language, and optional "
        "WeChat / WeCom / Lark OCR.",
        "自定义分级触发、读写空缺互通、悬浮条停靠位置、界面语言，以及按需可选的微信 / 企业微信 / "
        "飞书深度识别。");
}

PreferenceToggleRow PreferencesModel::toggle(std::string title, std::string subtitle,
                                             bool AppSettings::*field) const {
    return {std::move(title), std::move(subtitle), field, store_.settings().*field};
}

// ---- Path memory and auto-jump ----

std::string PreferencesModel::pathMemoryCardTitle() {
    return L10n("Path Memory & Auto-Jump", "路径记忆与自动跳转");
}

std::string PreferencesModel::pathMemoryCardSubtitle() {
    return L10n(
        "High-confidence rules jump automatically while protecting preset filenames; weaker "
        "matches show as 1-click suggestions.",
        "高置信度自动跳转并保护预设文件名；弱匹配仅在悬浮条提供一键建议。");
}

std::vector<PreferenceToggleRow> PreferencesModel::pathMemoryToggles() const {
    return {
        toggle(L10n("Auto-jump on high-confidence matches", "高置信度自动跳转"),
               L10n("Matches websites by domain/URL prefix and chats by contact/group. Other "
                    "apps match by window title first, then app default.",
                    "网站和聊天按具体页面或会话匹配。其他应用优先使用当前窗口的记忆，新窗口可使"
                    "用该应用上次同类操作的目录。"),
               &AppSettings::enableAutoJump),
        toggle(
            L10n("Read/write vacancy borrowing (Open ↔ Save)", "读写空缺互通（Open ↔ Save 借用）"),
            L10n("Remembers Open and Save folders separately; when one side has no rule yet, "
                 "suggests the other side's folder.",
                 "默认按「打开」与「保存」独立记忆；当一侧尚无记录时，自动借用另一侧目录作为建"
                 "议。"),
            &AppSettings::enableBorrowing),
        toggle(L10n("Learn folders automatically", "自动学习新路径"),
               L10n("Remembers the folder you confirm in Open/Save dialogs. Private windows, "
                    "blacklisted items, and unrecognized contexts are skipped.",
                    "确认打开或保存后记住目录。无痕窗口、黑名单、无法识别的网站和会话会跳过学习。"),
               &AppSettings::learnAutomatically),
        toggle(L10n("Protect preset filename during auto-jump", "自动跳转时保护预设文件名"),
               L10n("Snapshots the Save As filename and text selection before jumping, then "
                    "verifies and restores it immediately.",
                    "另存为跳转前先快照文件名输入框内容与光标选区，跳转完成后自动核验并恢复。"),
               &AppSettings::protectFilename),
    };
}

std::string PreferencesModel::typingGuardTitle() {
    return L10n("Typing guard window", "防打字干扰窗口时长");
}

std::string PreferencesModel::typingGuardSubtitle() {
    return L10n(
        "Cancels auto-jump and falls back to a suggestion pill if you are actively typing when "
        "the dialog appears.",
        "在弹窗出现后若检测到你正在键盘输入，则自动取消跳转并改为悬浮条轻提示。");
}

double PreferencesModel::typingGuardInterval() const {
    return store_.settings().typingGuardInterval;
}

std::string PreferencesModel::typingGuardValueLabel() const {
    const std::string text = SettingsFormatters::decimal(typingGuardInterval(), 1);
    return L10n(text + "s", text + " 秒");
}

int PreferencesModel::typingGuardPosition() const {
    const double steps = (typingGuardInterval() - typingGuardMinimum) / typingGuardStep;
    // A stored value out of range (or not a number) puts the handle at the nearer end; the
    // value itself is left alone until the user moves the slider.
    if (!(steps > 0)) {
        return 0;
    }
    // Clamped while still a double: a huge stored value does not fit in an int.
    const double last = typingGuardPositions - 1;
    return static_cast<int>(std::lround(std::min(steps, last)));
}

void PreferencesModel::setTypingGuardPosition(int position) {
    position = std::clamp(position, 0, typingGuardPositions - 1);
    // Whole tenths, so the stored value reads back as written (0.3, not 0.30000000000000004).
    const double value = std::round((typingGuardMinimum + position * typingGuardStep) * 10) / 10;
    store_.updateSettings([value](AppSettings& s) { s.typingGuardInterval = value; });
}

// ---- Floating bar ----

std::string PreferencesModel::floatingBarCardTitle() {
    return L10n("Dialog Floating Bar (HUD)", "弹窗贴边悬浮条 (Floating HUD)");
}

std::string PreferencesModel::floatingBarCardSubtitle() {
    return L10n(
        "Non-activating frosted bar docked to Open/Save dialogs — never steals keyboard "
        "focus.",
        "非激活态毛玻璃悬浮条，永不抢占弹窗键盘焦点。");
}

PreferenceToggleRow PreferencesModel::showHUDToggle() const {
    return toggle(L10n("Show docked floating bar", "显示弹窗贴边悬浮条"),
                  L10n("Provides 1-click Undo, Recent 3 folders (" +
                           PlatformWords::shortcutRange(1, 3) + ") and Favorites.",
                       "提供一键撤销、最近 3 目录（" + PlatformWords::shortcutRange(1, 3) +
                           "）与收藏夹快速切换。"),
                  &AppSettings::showHUD);
}

bool PreferencesModel::showsFloatingBarNote() const {
    return !store_.settings().showHUD && store_.settings().enableAutoJump;
}

std::string PreferencesModel::floatingBarNote() {
    return L10n(
        "Note: With the floating bar hidden, automatic jumps still run, but the docked "
        "1-click Undo button will not appear.",
        "提示：隐藏悬浮条后高置信度自动跳转仍会执行，但弹窗旁将不再提供一键「撤销」按钮。");
}

PreferencePickerRow<AppSettings::HUDEdge> PreferencesModel::hudEdgePicker() const {
    using Edge = AppSettings::HUDEdge;
    return {L10n("Docking edge", "HUD 贴边停靠位置"),
            L10n("Dock to the top or bottom edge of the file dialog, or automatically pick the "
                 "side with more space.",
                 "选择贴靠文件弹窗顶部、底部，或由 Wayrune 根据屏幕可用空间自动避让。"),
            L10n("Docking edge", "贴边位置"),
            {{L10n("Automatic", "自动选择"), Edge::automatic},
             {L10n("Top Edge", "弹窗顶部"), Edge::top},
             {L10n("Bottom Edge", "弹窗底部"), Edge::bottom}},
            store_.settings().hudEdge};
}

PreferencePickerRow<std::int64_t> PreferencesModel::recentFolderLimitPicker() const {
    return {L10n("Recent folder chips", "最近目录快捷胶囊数量"),
            L10n("Maximum recent folders shown on the floating bar (bound to " +
                     PlatformWords::shortcutRange(1, 3) + ").",
                 "在悬浮条中最多展示几个全局最近目录（支持 " + PlatformWords::shortcutRange(1, 3) +
                     " 快捷键）。"),
            L10n("Count", "数量"),
            {{L10n("1 folder (" + PlatformWords::shortcut(1) + ")",
                   "1 个 (" + PlatformWords::shortcut(1) + ")"),
              1},
             {L10n("2 folders (" + PlatformWords::shortcutRange(1, 2) + ")",
                   "2 个 (" + PlatformWords::shortcutRange(1, 2) + ")"),
              2},
             {L10n("3 folders (" + PlatformWords::shortcutRange(1, 3) + ")",
                   "3 个 (" + PlatformWords::shortcutRange(1, 3) + ")"),
              3}},
            store_.settings().recentFolderLimit};
}

// ---- Messenger recognition ----

std::string PreferencesModel::recognitionCardTitle() {
    return L10n("Messenger Chat Recognition", "IM 聊天对象识别");
}

std::string PreferencesModel::recognitionCardSubtitle() {
    return L10n(
        "Slack, Discord, Telegram, WeCom, and standalone Lark / WeChat windows use "
        "Accessibility by default — zero Screen Recording needed.",
        "Slack、Discord、Telegram、企微及飞书/微信独立窗口默认通过辅助功能识别，无需任何录"
        "屏权限。");
}

std::string PreferencesModel::recognitionTitle() {
    return L10n("WeChat 4.x / WeCom / Lark Main-Window Title OCR",
                "微信 4.x / 企业微信 / 飞书主窗本地 OCR 深度识别");
}

std::string PreferencesModel::recognitionTag() {
    return L10n("Optional · Off by Default", "默认关闭 · 按需可选");
}

std::string PreferencesModel::recognitionExplanation() {
    return L10n(
        "When Accessibility cannot read the active WeChat, WeCom, or Lark/Feishu main-window chat "
        "title, enables on-device " +
            PlatformWords::textRecognition() +
            " on a tiny title-bar strip in RAM only. Groups "
            "with member counts are stored separately from individuals.",
        "辅助功能读不到微信、企业微信或飞书主窗会话名时，开启后可在本机识别聊天顶栏。截图只在内存"
        "中处理。带成员数的群聊与同名个人分别记忆，名字不完整时请手动选择目录。");
}

bool PreferencesModel::isRecognitionOn() const {
    return store_.settings().enableWeChatOCR;
}

void PreferencesModel::setRecognition(bool on) {
    if (on) {
        showingConsent_ = true;
        return;
    }
    store_.start(store_.disableWeChatOCR());
}

bool PreferencesModel::showsScreenRecordingRow() const {
    return isRecognitionOn();
}

std::string PreferencesModel::screenRecordingLabel() {
    return L10n("Screen Recording status:", "屏幕录制权限状态：");
}

PermissionBadge PreferencesModel::screenRecordingBadge() const {
    return SettingsFormatters::permissionBadge(
        store_.permissionReport->stateFor(PermissionKind::screenRecording));
}

bool PreferencesModel::showsScreenRecordingButtons() const {
    return store_.permissionReport->stateFor(PermissionKind::screenRecording) !=
           PermissionGrantState::granted;
}

std::string PreferencesModel::grantAccessTitle() {
    return L10n("Grant Access", "请求授权");
}

std::string PreferencesModel::systemSettingsTitle() {
    // Kept for callers; no view offers it, since this desktop has no pane to open.
    return L10n("Desktop Settings", "打开系统设置");
}

void PreferencesModel::requestScreenRecording() {
    store_.start(store_.requestPermission(PermissionKind::screenRecording));
}

void PreferencesModel::openScreenRecordingSettings() {
    store_.start(store_.openSystemSettings(PermissionKind::screenRecording));
}

// ---- General ----

std::string PreferencesModel::generalCardTitle() {
    return L10n("General & Diagnostics", "常规与诊断");
}

PreferencePickerRow<AppLanguage> PreferencesModel::languagePicker() const {
    return {
        L10n("Interface language", "界面语言"),
        L10n("Follows " + PlatformWords::desktop() +
                 "'s language by default (English for other locales, Simplified Chinese for a "
                 "Chinese desktop).",
             "默认跟随系统语言（非中文系统自动显示英文，中文系统显示简体中文），也可手动切换。"),
        L10n("Language", "语言"),
        {{L10n("Follow System", "跟随系统"), AppLanguage::system},
         {"English", AppLanguage::english},
         {"简体中文", AppLanguage::simplifiedChinese}},
        store_.settings().appLanguage};
}

std::vector<PreferenceToggleRow> PreferencesModel::generalToggles() const {
    return {
        toggle(L10n("Launch Wayrune at login", "登录时自动启动 Wayrune"),
               L10n("Runs quietly in the " + PlatformWords::tray() +
                        " and wakes only when file dialogs appear.",
                    "在后台" + PlatformWords::tray() + "静默驻留，随时响应系统文件弹窗。"),
               &AppSettings::launchAtLogin),
        toggle(L10n("Check for updates automatically", "自动检查更新"),
               L10n("Only checks the release manifest — never uploads rules or usage telemetry.",
                    "仅定期查询更新清单接口，不上传任何本地规则或使用数据。"),
               &AppSettings::checkForUpdatesAutomatically),
        toggle(
            L10n("Enable verbose local diagnostic logs", "启用详细本地诊断日志"),
            L10n("Helps troubleshoot dialog compatibility with specific apps. Logs stay on "
                 "this device and never contain private-window URLs.",
                 "用于排查与个别应用文件弹窗的兼容问题。日志仅保存在本机，绝不记录无痕窗口网址。"),
            &AppSettings::verboseLogging),
    };
}

void PreferencesModel::setToggle(bool AppSettings::*field, bool value) {
    if (field == nullptr) {
        return;
    }
    // Recognition needs the consent sheet; it is never switched on as a plain toggle.
    if (field == &AppSettings::enableWeChatOCR) {
        setRecognition(value);
        return;
    }
    store_.updateSettings([field, value](AppSettings& s) { s.*field = value; });
}

void PreferencesModel::setHUDEdge(AppSettings::HUDEdge edge) {
    store_.updateSettings([edge](AppSettings& s) { s.hudEdge = edge; });
}

void PreferencesModel::setRecentFolderLimit(std::int64_t limit) {
    store_.updateSettings([limit](AppSettings& s) { s.recentFolderLimit = limit; });
}

void PreferencesModel::setLanguage(AppLanguage language) {
    store_.updateSettings([language](AppSettings& s) { s.appLanguage = language; });
}

// ---- Consent sheet ----

void PreferencesModel::declineConsent() {
    showingConsent_ = false;
}

void PreferencesModel::acceptConsent() {
    // Lowered first, so one presentation starts at most one enabling task.
    if (!std::exchange(showingConsent_, false)) {
        return;
    }
    store_.start(store_.enableWeChatOCRAfterConsent());
}

}  // namespace wayrune
