#include "SettingsUI/Rules/RuleRowDescription.hpp"

#include "SettingsUI/Rules/RuleTitle.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

namespace {

std::string hitsText(std::int64_t hits) {
    // The count never takes a singular form: "1 hits" reads as a tally.
    return L10n(std::to_string(hits) + " hits", "命中 " + std::to_string(hits) + " 次");
}

std::vector<RuleRowButton> rowButtons(const MemoryRule& rule, bool folderAvailable) {
    std::vector<RuleRowButton> buttons;
    buttons.push_back(rule.isPinned
                          ? RuleRowButton{RuleRowAction::togglePin, "pin.slash.fill",
                                          L10n("Unpin rule", "取消钉选"), false, ThemeColor::orange}
                          : RuleRowButton{RuleRowAction::togglePin, "pin",
                                          L10n("Pin rule", "钉选此规则"), false, std::nullopt});
    if (rule.contextKey.sourceType == ContextSourceType::domain) {
        buttons.push_back({RuleRowAction::promote, "link.badge.plus",
                           L10n("Promote to URL path-prefix rule", "升级为 URL 路径前缀规则"),
                           false, std::nullopt});
    }
    if (folderAvailable) {
        buttons.push_back({RuleRowAction::reveal, "arrow.up.forward.square",
                           PlatformWords::showInFileManager(), false, std::nullopt});
    }
    buttons.push_back({RuleRowAction::remove, "trash", L10n("Delete rule", "删除此规则"),
                       /*destructive=*/true, std::nullopt});
    return buttons;
}

}  // namespace

RuleTag actionTag(PanelActionType action) {
    switch (action) {
        case PanelActionType::open:
            return {L10n("Open", "打开"), ThemeColor::blue, {}};
        case PanelActionType::save:
            return {L10n("Save", "保存"), ThemeColor::green, {}};
        case PanelActionType::unknown:
            return {L10n("Any", "通用"), ThemeColor::secondary, {}};
    }
    return {};
}

RuleRowDescription describeRuleRow(const MemoryRule& rule, RuleApplicationResolver& applications,
                                   const FileSystemProbe& probe, double now) {
    RuleRowDescription row;
    row.title = friendlyRuleTitle(rule, applications);
    row.tags.push_back(actionTag(rule.action));
    row.tags.push_back({SettingsFormatters::sourceTypeLabel(rule.contextKey.sourceType),
                        ThemeColor::secondary,
                        {}});
    if (rule.isPinned) {
        row.tags.push_back({L10n("Pinned", "已钉选"), ThemeColor::orange, "pin.fill"});
    }

    row.folderAvailable = PathUtilities::isDirectoryAvailable(rule.folderPath, probe);
    row.onUnmountedVolume =
        !row.folderAvailable && PathUtilities::isOnUnmountedVolume(rule.folderPath, probe);
    row.folderText = PathUtilities::abbreviatingHome(rule.folderPath, probe);
    if (row.folderText.empty()) {
        row.folderText = rule.folderPath;
    }
    if (row.folderAvailable) {
        row.folderSymbolName = "folder.fill";
        row.folderSymbolColor = ThemeColor::secondary;
        row.folderTextColor = ThemeColor::primary;
    } else {
        row.folderSymbolName = "exclamationmark.triangle.fill";
        row.folderSymbolColor = ThemeColor::orange;
        row.folderTextColor = ThemeColor::secondary;
        row.availabilityTag = RuleTag{row.onUnmountedVolume ? L10n("Volume Unmounted", "磁盘未挂载")
                                                            : L10n("Unavailable", "目录不可用"),
                                      ThemeColor::orange,
                                      {}};
    }

    row.statistics.push_back(hitsText(rule.hitCount));
    row.statistics.push_back(L10n("Used ", "最近使用 ") +
                             SettingsFormatters::relativeDate(rule.lastUsedAt, now));
    if (!rule.contextKey.scope.empty()) {
        row.statistics.push_back(rule.contextKey.scope);
    }

    row.buttons = rowButtons(rule, row.folderAvailable);
    row.revealsOnDoubleClick = row.folderAvailable;
    return row;
}

}  // namespace wayrune
