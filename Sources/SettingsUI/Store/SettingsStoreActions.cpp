#include <algorithm>
#include <sstream>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr std::string_view examplePathPrefix = "example.com/docs/guide";

// A folder typed by hand must say where it is: a relative text would be resolved against
// whatever directory the process happens to run in and protect the wrong folder.
bool isAnchoredFolderText(std::string_view text) {
    return text.starts_with('/') || text.starts_with('~');
}

std::string normalizedBlacklistValue(BlacklistEntry::Kind kind, const std::string& value,
                                     const FileSystemProbe& probe) {
    switch (kind) {
        case BlacklistEntry::Kind::domain:
            return PathUtilities::normalizedHost(value).value_or(
                PathUtilities::normalizeHost(value));
        case BlacklistEntry::Kind::contact:
            return PathUtilities::normalizeLabel(value);
        case BlacklistEntry::Kind::folderPrefix:
            return PathUtilities::normalizeDirectory(value, probe);
        case BlacklistEntry::Kind::app:
        case BlacklistEntry::Kind::contextKey:
            return value;
    }
    return value;
}

}  // namespace

void SettingsStore::refuseInSafeMode() {
    showBanner(StatusBanner::Style::error,
               L10n("Storage safe mode (read-only): primary database could not be opened, so "
                    "changes cannot be saved permanently.",
                    "本地规则库处于只读安全模式（主数据库打开失败），修改无法持久保存；请检查磁盘或"
                    "目录权限后重启。"));
}

void SettingsStore::showFailure(std::string_view englishPrefix, std::string_view chinesePrefix,
                                const std::exception_ptr& error) {
    const std::string text = formatError(error);
    showBanner(StatusBanner::Style::error,
               L10n(std::string(englishPrefix) + text, std::string(chinesePrefix) + text));
}

Task<bool> SettingsStore::performStoreCall(Task<void> call, std::string_view englishPrefix,
                                           std::string_view chinesePrefix) {
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailure(englishPrefix, chinesePrefix, failure);
        co_return false;
    }
    co_return true;
}

Task<void> SettingsStore::addFavorite(std::string path, std::optional<std::string> displayName) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    const std::string normalized = PathUtilities::normalizeDirectory(path, runtime_.probe);
    if (normalized.empty()) {
        co_return;
    }
    std::int64_t sortOrder = 0;
    if (!favorites->empty()) {
        const auto last = std::max_element(favorites->begin(), favorites->end(),
                                           [](const FavoriteFolder& a, const FavoriteFolder& b) {
                                               return a.sortOrder < b.sortOrder;
                                           });
        sortOrder = last->sortOrder + 1;
    }
    const FavoriteFolder favorite(runtime_.uuids.next(), normalized, std::move(displayName),
                                  sortOrder, runtime_.clock.now(), runtime_.probe);
    auto call = dependencies_.memoryEngine->addFavorite(favorite);
    const bool stored =
        co_await performStoreCall(std::move(call), "Failed to add favorite: ", "添加收藏夹失败：");
    if (!stored) {
        co_return;
    }
    co_await refreshFavoritesAndBlacklist();
    showBanner(StatusBanner::Style::success, L10n("Added to Favorites: " + favorite.displayName,
                                                  "已添加到收藏夹：" + favorite.displayName));
}

Task<void> SettingsStore::removeFavorite(Uuid id) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    auto call = dependencies_.memoryEngine->removeFavorite(id);
    const bool removed = co_await performStoreCall(
        std::move(call), "Failed to remove favorite: ", "移除收藏夹失败：");
    if (!removed) {
        co_return;
    }
    co_await refreshFavoritesAndBlacklist();
    showBanner(StatusBanner::Style::info, L10n("Removed from Favorites", "已移除收藏夹目录"));
}

Task<void> SettingsStore::addBlacklistEntry(BlacklistEntry::Kind kind, std::string value,
                                            std::string scope) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    const std::string trimmed = unicode::trimWhiteSpace(value);
    if (trimmed.empty()) {
        showBanner(StatusBanner::Style::warning,
                   L10n("Enter a value to ignore", "请输入要屏蔽的目标内容"));
        co_return;
    }
    if (kind == BlacklistEntry::Kind::folderPrefix && !isAnchoredFolderText(trimmed)) {
        showBanner(StatusBanner::Style::warning,
                   L10n("Enter a full folder path beginning with / or ~ (for example ~/Private)",
                        "请输入以 / 或 ~ 开头的完整目录路径（例如 ~/Private）"));
        co_return;
    }
    BlacklistEntry entry;
    entry.id = runtime_.uuids.next();
    entry.kind = kind;
    entry.value = normalizedBlacklistValue(kind, trimmed, runtime_.probe);
    entry.scope = unicode::trimWhiteSpace(scope);
    entry.createdAt = runtime_.clock.now();
    auto call = dependencies_.memoryEngine->addBlacklistEntry(entry);
    const bool stored = co_await performStoreCall(
        std::move(call), "Failed to add blacklist entry: ", "添加黑名单失败：");
    if (!stored) {
        co_return;
    }
    co_await refreshFavoritesAndBlacklist();
    showBanner(StatusBanner::Style::success,
               L10n("Added to Blacklist: " + entry.value, "已加入黑名单：" + entry.value));
}

Task<void> SettingsStore::removeBlacklistEntry(Uuid id) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    auto call = dependencies_.memoryEngine->removeBlacklistEntry(id);
    const bool removed = co_await performStoreCall(
        std::move(call), "Failed to remove blacklist entry: ", "移除黑名单失败：");
    if (!removed) {
        co_return;
    }
    co_await refreshFavoritesAndBlacklist();
    showBanner(StatusBanner::Style::info, L10n("Blacklist entry removed", "已移除黑名单条目"));
}

Task<void> SettingsStore::togglePin(MemoryRule rule) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    // The caller's copy decides, not a fresh read: the button acts on what it showed.
    const bool pinned = !rule.isPinned;
    auto call = dependencies_.memoryEngine->setPinned(rule.id, pinned);
    const bool stored =
        co_await performStoreCall(std::move(call), "Failed to update pin: ", "更新钉选状态失败：");
    if (!stored) {
        co_return;
    }
    co_await refreshRules();
    if (rule.isPinned) {
        showBanner(StatusBanner::Style::success, L10n("Rule unpinned", "已取消钉选"));
    } else {
        const std::string label = rule.contextKey.displayLabel();
        showBanner(StatusBanner::Style::success,
                   L10n("Pinned rule “" + label + "”", "已钉选规则「" + label + "」"));
    }
}

Task<void> SettingsStore::deleteRule(Uuid id) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    auto call = dependencies_.memoryEngine->deleteRule(id);
    const bool deleted =
        co_await performStoreCall(std::move(call), "Failed to delete rule: ", "删除规则失败：");
    if (!deleted) {
        co_return;
    }
    co_await refreshRules();
    showBanner(StatusBanner::Style::info, L10n("Path rule deleted", "已删除路径记忆规则"));
}

Task<void> SettingsStore::promoteToPathPrefix(MemoryRule rule, std::string prefix) {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    const std::string normalized = PathUtilities::normalizePathPrefix(prefix);
    if (normalized.empty() || normalized.find('/') == std::string::npos) {
        const std::string example(examplePathPrefix);
        showBanner(StatusBanner::Style::warning,
                   L10n("Enter a prefix with a path segment, e.g. " + example,
                        "请输入包含路径段的前缀，例如 " + example));
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await dependencies_.memoryEngine->promoteToPathPrefix(rule.id, normalized);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailure("Failed to promote URL path prefix: ", "升级路径前缀失败：", failure);
        co_return;
    }
    co_await refreshRules();
    showBanner(StatusBanner::Style::success, L10n("Promoted to URL path-prefix rule: " + normalized,
                                                  "已升级为 URL 路径前缀规则：" + normalized));
}

Task<void> SettingsStore::resetAllData() {
    if (isStorageDegraded()) {
        refuseInSafeMode();
        co_return;
    }
    auto call = dependencies_.memoryEngine->resetAll();
    const bool reset =
        co_await performStoreCall(std::move(call), "Failed to reset data: ", "重置数据失败：");
    if (!reset) {
        co_return;
    }
    co_await refreshRules();
    co_await refreshFavoritesAndBlacklist();
    showBanner(StatusBanner::Style::warning,
               L10n("All local rules, favorites, and blacklist entries have been reset",
                    "已重置全部本地规则、收藏夹与黑名单数据"));
}

Task<std::optional<std::string>> SettingsStore::exportRulesJSON() {
    // In safe mode the memory store is a temporary database: a backup of it would be
    // empty and could replace the user's real backup file.
    if (isStorageDegraded()) {
        showBanner(
            StatusBanner::Style::warning,
            L10n("Storage safe mode: export is unavailable because only a temporary "
                 "database is open; restore access to the primary database first.",
                 "当前处于只读安全模式：仅打开了临时数据库，无法导出；请先恢复主数据库访问权限。"));
        co_return std::nullopt;
    }
    const std::string version = appVersion();
    const RuleExportBundle bundle = co_await dependencies_.memoryEngine->exportBundle(version);
    co_return bundle.toBackupJSON();
}

Task<ImportSummary> SettingsStore::importRulesJSON(std::string data, ImportStrategy strategy) {
    const auto size = static_cast<std::uint64_t>(data.size());
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    FileStore::OpenedFile file{std::make_shared<std::istringstream>(std::move(data)), size};
    co_return co_await importRules(std::move(file), strategy);
}

Task<ImportSummary> SettingsStore::importRules(FileStore::OpenedFile file,
                                               ImportStrategy strategy) {
    if (isStorageDegraded()) {
        const WayruneError error = WayruneError::storage(L10n(
            "Storage safe mode is read-only; restore primary database access before importing.",
            "当前处于只读安全模式，请先恢复主数据库访问权限后再导入。"));
        showBanner(StatusBanner::Style::error, formatError(error));
        throw error;
    }
    BackupImportProgress progress;
    if (file.size > progress.maxBytes) {
        const std::string megabytes =
            SettingsFormatters::count(static_cast<std::int64_t>(progress.maxBytes / (1024 * 1024)));
        throw WayruneError::invalidInput(
            L10n("the file is larger than " + megabytes + " MB, more than any backup holds",
                 "文件超过 " + megabytes + " MB，不可能是备份文件"));
    }
    if (isImporting()) {
        throw WayruneError::invalidInput(
            L10n("another import is still running", "另一项导入仍在进行"));
    }
    importCancel_ = CancelSource();
    progress.cancel = importCancel_.token();
    // Reported on the memory store's thread; shown on the main loop while the store lives.
    progress.report = [&loop = runtime_.loop,
                       weakStore = std::weak_ptr<SettingsStore*>(lifetime_)](std::int64_t count) {
        loop.post([weakStore, count] {
            const auto store = weakStore.lock();
            if (store && (*store)->isImporting()) {
                (*store)->importProgress = count;
            }
        });
    };
    importProgress = std::int64_t{0};
    ImportSummary summary;
    try {
        summary = co_await dependencies_.memoryEngine->importBackup(std::move(file.stream),
                                                                    strategy, std::move(progress));
    } catch (const CancelledError&) {
        importProgress = std::nullopt;
        showBanner(StatusBanner::Style::info,
                   L10n("Import cancelled; nothing was changed", "已取消导入，未做任何更改"));
        throw;
    } catch (...) {
        importProgress = std::nullopt;
        throw;
    }
    importProgress = std::nullopt;
    co_await refreshRules();
    co_await refreshFavoritesAndBlacklist();
    const auto n = [](std::int64_t value) { return SettingsFormatters::count(value); };
    showBanner(StatusBanner::Style::success,
               L10n("Import complete: +" + n(summary.rulesAdded) + " rules, " +
                        n(summary.rulesUpdated) + " updated, " + n(summary.rulesSkipped) +
                        " skipped, +" + n(summary.favoritesAdded) + " favorites, +" +
                        n(summary.blacklistAdded) + " ignored",
                    "导入完成：新增规则 " + n(summary.rulesAdded) + "，更新 " +
                        n(summary.rulesUpdated) + "，跳过 " + n(summary.rulesSkipped) + "，收藏 +" +
                        n(summary.favoritesAdded) + "，黑名单 +" + n(summary.blacklistAdded)));
    co_return summary;
}

void SettingsStore::cancelImport() {
    importCancel_.cancel();
}

}  // namespace wayrune
