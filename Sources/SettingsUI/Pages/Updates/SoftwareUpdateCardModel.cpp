#include "SettingsUI/Pages/Updates/SoftwareUpdateCardModel.hpp"

#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/WayruneBuildEnvironment.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

std::string SoftwareUpdateCardModel::title() {
    return L10n("Software Updates", "软件更新");
}

std::string SoftwareUpdateCardModel::subtitle() {
    return L10n("Check for the latest signed Wayrune release.",
                "检查 Wayrune 官方直售最新版本与发布说明。");
}

std::string SoftwareUpdateCardModel::currentVersionLine() const {
    const std::string& version = context_.store.appVersion();
    return L10n("Current version: v" + version, "当前版本：v" + version);
}

std::optional<std::string> SoftwareUpdateCardModel::lastCheckedLine() const {
    const auto& result = context_.store.updateResult.get();
    if (!result) {
        return std::nullopt;
    }
    const std::string when =
        SettingsFormatters::relativeDate(result->checkedAt, context_.store.clock().now());
    return L10n("Last checked: " + when, "上次检查：" + when);
}

bool SoftwareUpdateCardModel::isChecking() const {
    return context_.store.isCheckingUpdates.get();
}

std::string SoftwareUpdateCardModel::checkButtonTitle() const {
    return isChecking() ? L10n("Checking…", "检查中…") : L10n("Check for Updates", "检查更新");
}

void SoftwareUpdateCardModel::checkForUpdates() {
    context_.store.start(context_.store.checkForUpdates());
}

std::optional<UpdateResultContent> SoftwareUpdateCardModel::result() const {
    const auto& stored = context_.store.updateResult.get();
    if (!stored) {
        return std::nullopt;
    }
    UpdateResultContent content;
    content.isUpdateAvailable = stored->isUpdateAvailable;
    if (stored->isUpdateAvailable) {
        content.headline = L10n("Update available: v" + stored->latestVersion,
                                "发现新版本 v" + stored->latestVersion);
        content.symbol = "sparkles";
        if (stored->minimumSystemVersion) {
            content.requirement =
                L10n("Requires system version " + *stored->minimumSystemVersion + "+",
                     "最低系统版本要求：" + *stored->minimumSystemVersion);
        }
        content.notesTitle = L10n("Release Notes", "更新说明");
        if (stored->downloadURL) {
            content.downloadTitle = L10n("Download", "下载更新");
        }
    } else {
        content.headline = L10n("You're up to date (v" + stored->latestVersion + ")",
                                "已是最新版本（v" + stored->latestVersion + "）");
        content.symbol = "checkmark.circle.fill";
        content.notesTitle = L10n("Changelog", "更新日志");
    }
    if (stored->sha256 && !stored->sha256->empty()) {
        content.sha256 = *stored->sha256;
    }
    return content;
}

std::string SoftwareUpdateCardModel::copyTitle() {
    return L10n("Copy", "复制");
}

std::string SoftwareUpdateCardModel::releaseNotesAddress() const {
    const auto& stored = context_.store.updateResult.get();
    return WayruneConstants::localizedReleaseNotesURL(
        stored ? stored->releaseNotesURL : std::nullopt, AppBundle::main(),
        currentProcessEnvironment(), std::nullopt, currentBuildEnvironment());
}

void SoftwareUpdateCardModel::openReleaseNotes() {
    context_.desktop.openURL(releaseNotesAddress());
}

void SoftwareUpdateCardModel::openDownload() {
    const auto& stored = context_.store.updateResult.get();
    if (stored && stored->downloadURL) {
        context_.desktop.openURL(*stored->downloadURL);
    }
}

void SoftwareUpdateCardModel::copyChecksum() {
    const auto& stored = context_.store.updateResult.get();
    if (!stored || !stored->sha256 || stored->sha256->empty()) {
        return;
    }
    context_.clipboard.setText(*stored->sha256);
    context_.store.showBanner(StatusBanner::Style::info,
                              L10n("Copied SHA-256 checksum", "已复制 SHA-256 校验值"));
}

}  // namespace wayrune
