#include "SettingsUI/Pages/Onboarding/OnboardingModel.hpp"

#include <utility>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

OnboardingModel::OnboardingModel(SettingsStore& store, SampleSavePanel& panel,
                                 std::function<void()> onFinish)
    : store_(store),
      panel_(panel),
      onFinish_(std::move(onFinish)),
      lifetime_(std::make_shared<OnboardingModel*>(this)) {}

OnboardingModel::~OnboardingModel() = default;

// ---- Lifecycle ----

void OnboardingModel::appear() {
    isVisible_ = true;
    store_.start(store_.refreshPermissions());
    restartPolling();
}

void OnboardingModel::disappear() {
    isVisible_ = false;
    ++pollGeneration_;
    pollTimer_.cancel();
}

void OnboardingModel::notify() {
    if (onChange) {
        onChange();
    }
}

bool OnboardingModel::accessibilityGranted() const {
    return store_.permissionReport->stateFor(PermissionKind::accessibility) ==
           PermissionGrantState::granted;
}

void OnboardingModel::setStep(int step) {
    if (step == step_) {
        return;
    }
    step_ = step;
    restartPolling();
    notify();
}

// Each start gets a new generation; a refresh or timer of an older one finds itself
// outdated and ends there.
void OnboardingModel::restartPolling() {
    ++pollGeneration_;
    pollTimer_.cancel();
    if (isVisible_ && step_ == accessibilityStep) {
        poll(pollGeneration_);
    }
}

void OnboardingModel::poll(std::uint64_t generation) {
    std::weak_ptr<OnboardingModel*> weak = lifetime_;
    store_.start(store_.refreshPermissions()).onComplete([weak, generation] {
        if (auto self = weak.lock()) {
            (*self)->afterPollRefresh(generation);
        }
    });
}

void OnboardingModel::afterPollRefresh(std::uint64_t generation) {
    if (generation != pollGeneration_ || step_ != accessibilityStep || accessibilityGranted()) {
        return;
    }
    std::weak_ptr<OnboardingModel*> weak = lifetime_;
    pollTimer_ = store_.mainLoop().after(pollInterval, [weak, generation] {
        if (auto self = weak.lock()) {
            if (generation == (*self)->pollGeneration_ && (*self)->step_ == accessibilityStep) {
                (*self)->poll(generation);
            }
        }
    });
}

// ---- Header and footer ----

std::string OnboardingModel::stepTitle(int index) {
    switch (index) {
        case welcomeStep:
            return L10n("Welcome", "欢迎使用");
        case accessibilityStep:
            return L10n("Accessibility", "辅助功能权限");
        default:
            return L10n("Ready to Try", "完成即用");
    }
}

std::vector<OnboardingStepBadge> OnboardingModel::badges() const {
    std::vector<OnboardingStepBadge> badges;
    for (int i = 0; i < 3; ++i) {
        OnboardingStepBadge badge;
        badge.title = stepTitle(i);
        badge.phase = step_ > i    ? OnboardingStepBadge::Phase::done
                      : step_ == i ? OnboardingStepBadge::Phase::active
                                   : OnboardingStepBadge::Phase::upcoming;
        badge.numeral = std::to_string(i + 1);
        badge.connectorAfterIsActive = i < 2 && step_ > i;
        badges.push_back(std::move(badge));
    }
    return badges;
}

OnboardingFooter OnboardingModel::footer() const {
    OnboardingFooter footer;
    footer.showsBack = step_ >= accessibilityStep;
    if (step_ == welcomeStep) {
        footer.primaryTitle = L10n("Get Started", "开始配置");
    } else if (step_ == accessibilityStep) {
        footer.showsSetUpLater = !accessibilityGranted();
        footer.primaryTitle = L10n("Continue", "继续");
        footer.isPrimaryEnabled = accessibilityGranted();
    } else {
        footer.primaryTitle = L10n("Finish & Start Using Wayrune", "完成并开始使用");
    }
    return footer;
}

std::string OnboardingModel::backTitle() {
    return L10n("Back", "上一步");
}

std::string OnboardingModel::setUpLaterTitle() {
    return L10n("Set Up Later", "稍后配置");
}

void OnboardingModel::back() {
    if (step_ >= accessibilityStep) {
        setStep(step_ - 1);
    }
}

void OnboardingModel::setUpLater() {
    if (step_ == accessibilityStep && !accessibilityGranted()) {
        setStep(readyStep);
    }
}

void OnboardingModel::primary() {
    if (step_ == welcomeStep) {
        setStep(accessibilityStep);
        return;
    }
    if (step_ == accessibilityStep) {
        if (accessibilityGranted()) {
            setStep(readyStep);
        }
        return;
    }
    // Finish: close the demonstration first, as its Cancel button would.
    if (*sampleOpen_) {
        panel_.cancel();
    }
    store_.completeOnboarding();
    if (onFinish_) {
        onFinish_();
    }
}

// ---- Welcome ----

std::string OnboardingModel::welcomeTitle() {
    return L10n("Welcome to Wayrune", "欢迎使用 Wayrune");
}

std::string OnboardingModel::welcomeSubtitle() {
    return L10n("Remember the right folder for every website, chat, and project window",
                "按「当前网站、聊天对象与工作窗口」记住最顺手的文件夹");
}

std::vector<OnboardingFeatureRow> OnboardingModel::features() {
    return {
        {"arrow.triangle.branch",
         L10n("Context-Aware · Separate Open & Save Memory", "上下文感知 · 读写分离与空缺互通"),
         L10n("Remembers upload and save folders independently per website or chat, borrowing "
              "the opposite side cleanly when one has no record yet.",
              "给不同网站、不同联系人上传或另存为文件时，各自记住最合适的目录，一侧无记录时智能借"
              "用。")},
        {"macwindow.on.rectangle",
         L10n("Non-Activating Frosted Dialog Bar", "弹窗贴边毛玻璃悬浮条"),
         L10n("Never steals keyboard focus: auto-jumps while preserving preset filenames, with "
              "1-click Undo, favourites and " +
                  PlatformWords::shortcutRange(1, 3) + " recent folders.",
              "永不抢焦点：高置信度自动跳转并保护预设文件名，支持一键撤销、收藏夹与 " +
                  PlatformWords::shortcutRange(1, 3) + " 最近目录快选。")},
        {"lock.shield",
         L10n("100% On-Device Privacy · Zero Screen Recording", "100% 纯本地隐私 · 首装零录屏权限"),
         L10n("All rules stay strictly in local SQLite. Incognito/Private windows are never "
              "recorded, and core features require zero Screen Recording access.",
              "所有记忆规则仅存于本机 SQLite，浏览器无痕窗口永不记录；核心功能无需任何录屏权限。")},
    };
}

// ---- Accessibility ----

std::string OnboardingModel::accessibilityTitle() {
    return L10n("Grant Accessibility Permission", "授予「辅助功能」权限");
}

std::string OnboardingModel::accessibilitySubtitle() {
    return L10n(
        "This is the only required system permission — it lets Wayrune detect Open/Save "
        "dialogs and switch folders without losing your filename.",
        "这是 Wayrune 核心功能唯一必需的系统权限，用于感知系统文件弹窗并执行保护文件名的无"
        "感目录跳转。");
}

std::string OnboardingModel::accessibilityLabel() {
    return L10n("Accessibility", "辅助功能 (Accessibility)");
}

PermissionBadge OnboardingModel::accessibilityBadge() const {
    return SettingsFormatters::permissionBadge(
        store_.permissionReport->stateFor(PermissionKind::accessibility));
}

std::string OnboardingModel::accessibilityStatusLine() const {
    if (accessibilityGranted()) {
        return L10n("Access granted! Click Continue to try an instant folder jump.",
                    "已检测通过！点击下方「继续」即可体验弹窗瞬跳。");
    }
    std::string line = L10n("Click “" + PlatformWords::turnOnAccessibility() +
                                "” to switch on the session's assistive technologies. This "
                                "screen updates automatically.",
                            "点击下方「" + PlatformWords::turnOnAccessibility() +
                                "」即可开启本次会话的辅助技术，本页面会自动实时刷新状态。");
    const std::string& missing = store_.permissionReport->accessibilityRequirements;
    return missing.empty() ? line : line + "\n" + missing;
}

std::string OnboardingModel::requestTitle() {
    return PlatformWords::turnOnAccessibility();
}

std::string OnboardingModel::openSettingsTitle() {
    // Kept for callers; no view offers it, since this desktop has no pane to open.
    return L10n("Open Desktop Settings", "打开系统设置");
}

std::string OnboardingModel::refreshTitle() {
    return L10n("Refresh", "立即刷新");
}

void OnboardingModel::requestAccessibility() {
    store_.start(store_.requestPermission(PermissionKind::accessibility));
}

void OnboardingModel::openSystemSettings() {
    store_.start(store_.openSystemSettings(PermissionKind::accessibility));
}

void OnboardingModel::refresh() {
    store_.start(store_.refreshPermissions());
}

std::string OnboardingModel::noteText() {
    return L10n(
        "No Screen Recording permission requested, and browsers need no Automation "
        "permission here: their address bar is read through Accessibility.",
        "无需授予「屏幕录制」权限；浏览器也无需「自动化」权限，网址通过辅助功能读取。");
}

// ---- Ready to Try ----

std::string OnboardingModel::readyTitle() {
    return L10n("You're All Set", "一切准备就绪");
}

std::string OnboardingModel::readySubtitle() {
    return L10n("Wayrune runs quietly in your " + PlatformWords::tray() +
                    " and docks to any Open or Save dialog.",
                "Wayrune 将在" + PlatformWords::tray() + "静默运行，随时为你的文件弹窗加速。");
}

std::string OnboardingModel::tryCardTitle() {
    return L10n("Try It in 10 Seconds", "10 秒上手体验");
}

std::vector<OnboardingTipRow> OnboardingModel::tips() {
    return {
        {L10n("Auto", "自动"),
         L10n("Open or save a file in Firefox, Chromium, or any GTK or Qt application — "
              "Wayrune docks automatically.",
              "在浏览器、Slack 或设计软件里触发打开 / 保存弹窗会自动贴边；微信 4.x / 企微 / "
              "飞书主窗可按需点击悬浮条开启本地顶栏识别。")},
        {PlatformWords::shortcutRange(1, 3),
         L10n("Press " + PlatformWords::shortcutList(3) +
                  " inside any dialog to jump to recent folders without losing your filename.",
              "弹窗打开期间直接按 " + PlatformWords::shortcutList(3) +
                  "，闪电切换最近使用的 3 个目录且保护预设文件名。")},
        {L10n("Undo", "撤销"),
         L10n("Want to return after an auto-jump? Click Undo on the bar to snap back immediately.",
              "高置信度自动跳转后，如想回到原目录，点一下悬浮条上的「撤销」即可无损复原。")},
    };
}

std::string OnboardingModel::demoTitle() {
    return L10n("Try Sample Save Dialog…", "弹出演示保存框立即试跳…");
}

bool OnboardingModel::isDemoEnabled() const {
    return accessibilityGranted() && !*sampleOpen_;
}

std::string OnboardingModel::demoCaption() const {
    if (accessibilityGranted()) {
        return L10n("See the floating bar dock live — cancel anytime, nothing is saved.",
                    "立即亲眼体验贴边瞬跳与文件名保护（点取消即可，不会写入文件）。");
    }
    return L10n("Grant Accessibility in Step 2 to test live docking.",
                "请先在第 2 步授予辅助功能权限后再试跳。");
}

void OnboardingModel::launchSampleSaveDialog() {
    if (*sampleOpen_) {
        return;
    }
    *sampleOpen_ = true;
    store_.setSelfDemoPanelActive(true);
    notify();
    // The store outlives every window; the model may not, so the completion holds the
    // shared flag and the model only weakly.
    SettingsStore* store = &store_;
    std::shared_ptr<bool> open = sampleOpen_;
    std::weak_ptr<OnboardingModel*> weak = lifetime_;
    panel_.present(SampleSaveDialogTexts::current(), [store, open, weak] {
        if (!*open) {
            return;
        }
        *open = false;
        store->setSelfDemoPanelActive(false);
        if (auto self = weak.lock()) {
            (*self)->notify();
        }
    });
}

}  // namespace wayrune
