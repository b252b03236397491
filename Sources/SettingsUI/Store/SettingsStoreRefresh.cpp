#include <algorithm>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

namespace {

// Pinned first, then the later last use, then the higher hit count; stable, so ties keep
// the memory store's order.
void sortRules(std::vector<MemoryRule>& rules) {
    std::stable_sort(rules.begin(), rules.end(), [](const MemoryRule& a, const MemoryRule& b) {
        if (a.isPinned != b.isPinned) {
            return a.isPinned;
        }
        if (a.lastUsedAt != b.lastUsedAt) {
            return a.lastUsedAt > b.lastUsedAt;
        }
        return a.hitCount > b.hitCount;
    });
}

void sortFavorites(std::vector<FavoriteFolder>& favorites) {
    std::stable_sort(
        favorites.begin(), favorites.end(),
        [](const FavoriteFolder& a, const FavoriteFolder& b) { return a.sortOrder < b.sortOrder; });
}

void sortBlacklist(std::vector<BlacklistEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const BlacklistEntry& a, const BlacklistEntry& b) { return a.createdAt > b.createdAt; });
}

}  // namespace

Task<void> SettingsStore::refreshAll() {
    isRefreshing = true;
    // Three child tasks that interleave at their waiting points; none of them fails.
    auto permissions = spawn(runtime_.loop, refreshPermissions());
    auto ruleList = spawn(runtime_.loop, refreshRules());
    auto favoriteLists = spawn(runtime_.loop, refreshFavoritesAndBlacklist());
    co_await permissions;
    co_await ruleList;
    co_await favoriteLists;
    isRefreshing = false;
}

Task<void> SettingsStore::refreshRules() {
    std::vector<MemoryRule> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await dependencies_.memoryEngine->allRules();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const std::string text = formatError(failure);
        showBanner(StatusBanner::Style::error,
                   L10n("Failed to load path rules: " + text, "加载路径记忆规则失败：" + text));
        co_return;
    }
    // Loads answer in the order they were asked; preparing them on a pool may not finish
    // in that order, and an older list must not replace a newer one.
    const std::uint64_t load = ++rulesLoadsAnswered_;
    PreparedRules prepared = co_await prepareRules(std::move(loaded));
    if (load > rulesLoadPublished_) {
        rulesLoadPublished_ = load;
        publishRules(std::move(prepared));
    } else {
        freeOffMainThread(std::move(prepared.rules));
    }

    std::vector<FolderCandidate> recent;
    // A named token: a temporary with a destructor inside `co_await` is freed twice by GCC 12.
    const CancelToken never;
    try {
        recent = co_await dependencies_.memoryEngine->recentFolders(recentFolderLoadLimit, never);
    } catch (...) {
        // Recent folders are a convenience on the overview; their absence is not worth a
        // banner.
        recent.clear();
    }
    recentFolders = std::move(recent);
}

Task<SettingsStore::PreparedRules> SettingsStore::prepareRules(std::vector<MemoryRule> loaded) {
    // Held by pointer: the job is copied into the executor, and a copy of a million rules
    // would cost the main thread what the job saves it.
    auto loadedRules = std::make_shared<std::vector<MemoryRule>>(std::move(loaded));
    auto job = [loadedRules, prefix = RuleSearchIndex::currentGroupLabelPrefix()] {
        PreparedRules prepared{std::move(*loadedRules), nullptr};
        sortRules(prepared.rules);
        prepared.index = std::make_shared<const RuleSearchIndex>(prepared.rules, prefix);
        return prepared;
    };
    if (runtime_.worker == nullptr) {
        co_return job();
    }
    co_return co_await runtime_.worker->run(runtime_.loop, job);
}

void SettingsStore::publishRules(PreparedRules prepared) {
    pendingRulesSearchIndex_ = std::move(prepared.index);
    freeOffMainThread(rules.exchange(std::move(prepared.rules)));
}

void SettingsStore::freeOffMainThread(std::vector<MemoryRule> unused) {
    if (!unused.empty()) {
        releaseOffMainThread(std::make_shared<std::vector<MemoryRule>>(std::move(unused)));
    }
}

void SettingsStore::releaseOffMainThread(std::shared_ptr<const void> unused) {
    // Only the last holder frees; another holder lets go of it where it is.
    if (runtime_.worker == nullptr || unused.use_count() != 1) {
        return;
    }
    runtime_.worker->submit([unused = std::move(unused)]() mutable { unused.reset(); });
}

Task<void> SettingsStore::refreshFavoritesAndBlacklist() {
    std::exception_ptr failure;
    std::vector<FavoriteFolder> loadedFavorites;
    try {
        loadedFavorites = co_await dependencies_.memoryEngine->favorites();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        sortFavorites(loadedFavorites);
        favorites = std::move(loadedFavorites);
        std::vector<BlacklistEntry> loadedBlacklist;
        try {
            loadedBlacklist = co_await dependencies_.memoryEngine->blacklist();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            sortBlacklist(loadedBlacklist);
            blacklist = std::move(loadedBlacklist);
            co_return;
        }
    }
    const std::string text = formatError(failure);
    showBanner(StatusBanner::Style::error, L10n("Failed to load favorites and blacklist: " + text,
                                                "加载收藏夹与黑名单失败：" + text));
}

Task<void> SettingsStore::refreshPermissions() {
    const bool wasCoreReady = permissionReport->isCoreReady();
    const AppSettings current = settings();
    PermissionReport report = co_await dependencies_.permissionManager->report(current);
    const bool isCoreReady = report.isCoreReady();
    permissionReport = std::move(report);
    if (!wasCoreReady && isCoreReady && dependencies_.onCorePermissionsReady) {
        dependencies_.onCorePermissionsReady();
    }
}

Task<void> SettingsStore::requestPermission(PermissionKind kind) {
    co_await dependencies_.permissionManager->request(kind);
    co_await refreshPermissions();
}

Task<void> SettingsStore::openSystemSettings(PermissionKind kind) {
    co_await dependencies_.permissionManager->openSystemSettings(kind);
}

Task<void> SettingsStore::enableWeChatOCRAfterConsent() {
    updateSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    const PermissionGrantState answer =
        co_await dependencies_.permissionManager->request(PermissionKind::screenRecording);
    co_await refreshPermissions();
    // The answer to the request decides, not the refreshed report: a grant the system has
    // not yet applied still needs the user to look at the system settings.
    if (answer == PermissionGrantState::granted) {
        showBanner(StatusBanner::Style::success,
                   L10n("Enabled on-device WeChat / WeCom / Lark title OCR",
                        "已开启微信 / 企业微信 / 飞书本地局部 OCR 识别"));
    } else {
        showBanner(StatusBanner::Style::warning,
                   L10n("Enabled — the title strip is read once " + PlatformWords::screenCapture() +
                            " lets Wayrune capture it (an X11 session)",
                        "已开启选项；需在 X11 会话中由 " + PlatformWords::screenCapture() +
                            " 截取顶栏后才会生效"));
    }
}

Task<void> SettingsStore::disableWeChatOCR() {
    updateSettings([](AppSettings& s) { s.enableWeChatOCR = false; });
    co_await refreshPermissions();
    showBanner(StatusBanner::Style::info, L10n("Disabled on-device WeChat / WeCom / Lark OCR",
                                               "已关闭微信 / 企业微信 / 飞书本地 OCR 识别"));
}

Task<void> SettingsStore::checkForUpdates() {
    isCheckingUpdates = true;
    std::optional<UpdateCheckResult> result;
    std::exception_ptr failure;
    try {
        const std::string version = appVersion();
        result = co_await dependencies_.updateService->checkForUpdates(version);
    } catch (...) {
        failure = std::current_exception();
    }
    if (result) {
        updateResult = result;
        if (result->isUpdateAvailable) {
            showBanner(StatusBanner::Style::success,
                       L10n("New version v" + result->latestVersion + " available",
                            "发现新版本 v" + result->latestVersion));
        } else {
            showBanner(StatusBanner::Style::info,
                       L10n("You're up to date (v" + result->currentVersion + ")",
                            "当前已是最新版本 (v" + result->currentVersion + ")"));
        }
    } else {
        const std::string text = formatError(failure);
        showBanner(StatusBanner::Style::error,
                   L10n("Update check failed: " + text, "检查更新失败：" + text));
    }
    isCheckingUpdates = false;
}

}  // namespace wayrune
