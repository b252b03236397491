#include "SettingsUI/Rules/RulesPageTexts.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/ISO8601Date.hpp"

namespace wayrune::RulesPageTexts {

std::string title() {
    return L10n("Path Memory Rules", "路径记忆规则");
}

std::string subtitle() {
    return L10n(
        "Remembered separately by context and Open/Save action. Pin folders, promote URL path "
        "prefixes, or back up via JSON.",
        "按上下文与打开/保存动作独立记忆；支持钉选固定目录、升级为 URL 路径前缀及 JSON 备份迁移。");
}

std::string exportButton() {
    return L10n("Export JSON", "导出 JSON");
}
std::string importButton() {
    return L10n("Import JSON", "导入 JSON");
}
std::string resetButton() {
    return L10n("Reset", "重置数据");
}

std::string searchPlaceholder() {
    return L10n("Search domains, chats, window titles, or paths…",
                "搜索域名、联系人、窗口标题或目录路径…");
}

std::string filterLabel() {
    return L10n("Filter", "筛选");
}

EmptyState emptyState(bool storeHasRules) {
    if (storeHasRules) {
        return {"magnifyingglass", L10n("No Matching Rules", "没有匹配的规则"),
                L10n("Try adjusting your search query or filter.",
                     "请尝试更改搜索关键字或切换筛选条件。")};
    }
    return {"folder.badge.questionmark", L10n("No Path Rules Yet", "暂无已记忆的路径规则"),
            L10n("Open or save files as usual in your browser, chat, or creative apps — Wayrune "
                 "learns your preferred folder automatically.",
                 "在浏览器、IM 或创作软件中正常打开或保存文件后，Wayrune "
                 "会自动学习你的习惯目录。")};
}

PromotionSheet promotionSheet(const MemoryRule& rule, const std::string& abbreviatedFolder) {
    const std::string& value = rule.contextKey.value;
    return {
        L10n("Promote to URL Path-Prefix Rule", "升级为 URL 路径前缀规则"),
        L10n("Narrow “" + value +
                 "” to a specific URL path prefix so separate projects or dashboards on the same "
                 "site remember separate folders.",
             "将当前域名规则「" + value +
                 "」细化到更具体的 URL 路径前缀，例如区分同一网站下的不同项目或后台页面。"),
        L10n("Target URL Path Prefix (without https://)", "目标 URL 路径前缀（不含 https://）"),
        L10n("e.g. ", "例如 ") + "github.com/owner/repository",
        L10n("Folder: ", "目标目录：") + abbreviatedFolder,
        L10n("Cancel", "取消"),
        L10n("Promote", "确认升级"),
    };
}

ImportSheet importSheet() {
    return {
        L10n("Import Rules Backup (JSON)", "导入规则 JSON 备份"),
        L10n("Choose how to handle conflicts with existing rules:",
             "请选择导入时遇到同名上下文规则的合并策略："),
        L10n("Import Strategy", "导入策略"),
        {
            {ImportStrategy::mergeKeepExisting,
             L10n("Keep existing rules and add new ones (Recommended)",
                  "保留现有规则并合并新增（推荐）")},
            {ImportStrategy::mergePreferImported,
             L10n("Overwrite conflicting rules with imported file", "优先使用导入文件覆盖冲突项")},
            {ImportStrategy::replaceAll,
             L10n("Replace all existing data", "清空现有数据并全量替换")},
        },
        L10n("Replace All deletes your current rules, favorites, blacklist, and recent folder "
             "history first.",
             "全量替换会先删除当前所有规则、收藏夹、黑名单与最近目录历史。"),
        L10n("Cancel", "取消"),
        L10n("Choose JSON File…", "选择 JSON 文件…"),
    };
}

ResetAlert resetAlert() {
    return {
        L10n("Reset all local data?", "确认重置全部本地数据？"),
        L10n("This clears all remembered path rules, favorites, blacklist entries, and recent "
             "folders. Export a JSON backup first to save your rules, favorites, and blacklist "
             "(recent folder history is not included in JSON backups).",
             "此操作将清空所有已记忆路径规则、收藏夹、黑名单与最近目录记录，且无法撤销。"
             "建议重置前先导出 JSON 备份（备份包含规则、收藏夹与黑名单，不含最近目录历史）。"),
        L10n("Cancel", "取消"),
        L10n("Reset All", "确认重置"),
    };
}

std::string exportFilename(double now) {
    return "Wayrune-Rules-" + formatISO8601Date(now).substr(0, 10) + ".json";
}

}  // namespace wayrune::RulesPageTexts
