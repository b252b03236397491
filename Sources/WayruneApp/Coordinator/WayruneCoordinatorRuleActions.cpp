// The bar's actions that write to the memory store: pin the current folder, promote to a
// URL path-prefix rule, ignore the context, add the current folder to the favourites.

#include <algorithm>

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

HUDStatus couldNotReadFolder() {
    return HUDStatus::warning(L10n("Could not read current dialog folder", "未能读取当前弹窗目录"));
}

HUDStatus noSpecificContext() {
    return HUDStatus::info(L10n("No specific context — whole app was not ignored",
                                "当前页面无具体上下文，未屏蔽整个应用"));
}

}  // namespace

// The throw-away database of the storage safe mode must not collect changes the user
// believes are kept, so the bar's write actions refuse there and say why.
bool WayruneCoordinator::refuseWriteInSafeMode(const Uuid& panelID) {
    if (!dependencies_.isStorageDegraded) {
        return false;
    }
    updateHUDStatus(panelID, HUDStatus::warning(L10n(
                                 "Storage safe mode · Changes are not saved to protect your rules",
                                 "本地规则库异常 · 为保护规则库，更改不会保存")));
    return true;
}

// ---- Pin ----

void WayruneCoordinator::performPinCurrent(const Uuid& panelID) {
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!session || !session->snapshot) {
        return;
    }
    if (!session->snapshot->isRecordable() || session->resolution.isBlacklisted) {
        updateHUDStatus(panelID, HUDStatus::info(L10n("Current context cannot be pinned",
                                                      "当前上下文不支持钉选目录")));
        return;
    }
    if (!session->currentDirectory) {
        updateHUDStatus(panelID, couldNotReadFolder());
        return;
    }
    std::string folder =
        PathUtilities::normalizeDirectory(*session->currentDirectory, runtime_.probe);
    if (folder.empty() || !session->hudState || !session->hudState->contextKey) {
        return;
    }
    const ContextKey key = *session->hudState->contextKey;
    const PanelActionType action = session->panelInfo.action;
    if (refuseWriteInSafeMode(panelID)) {
        return;
    }
    startDetached(runPin(weak_from_this(), panelID, std::move(folder), key, action));
}

Task<void> WayruneCoordinator::runPin(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                      std::string folder, ContextKey key, PanelActionType action) {
    std::shared_ptr<MemoryEngineProtocol> engine;
    if (auto self = weak.lock()) {
        engine = self->dependencies_.memoryEngine;
    } else {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await engine->pinFolder(folder, key, action);
    } catch (...) {
        failure = std::current_exception();
    }
    std::shared_ptr<SettingsStore> store;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (failure) {
            const std::string error = self->storeErrorText(failure);
            self->updateHUDStatus(
                panelID, HUDStatus::warning(L10n("Pin failed: " + error, "钉选失败：" + error)));
            co_return;
        }
        const std::string name = PathUtilities::displayName(folder, self->runtime_.probe);
        self->updateHUDStatus(
            panelID, HUDStatus::info(L10n("Pinned folder: " + name, "已钉选当前目录：" + name)));
        if (!self->settingsStore_->isSettingsWindowOpen) {
            co_return;
        }
        store = self->settingsStore_;
    }
    co_await store->refreshRules();
}

// ---- Promote to a URL path-prefix rule ----

void WayruneCoordinator::performPromoteToPathPrefix(const Uuid& panelID,
                                                    const std::string& prefix) {
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!session || !session->snapshot) {
        return;
    }
    if (session->snapshot->isPrivate) {
        updateHUDStatus(panelID, HUDStatus::info(L10n("Private windows never store path rules",
                                                      "无痕窗口不支持创建路径规则")));
        return;
    }
    std::string normalized = PathUtilities::normalizePathPrefix(prefix);
    if (normalized.empty() || normalized.find('/') == std::string::npos) {
        return;  // a bare host is not a path prefix
    }
    const ResolutionResult& resolution = session->resolution;
    std::optional<Uuid> ruleID;
    if (!resolution.isBorrowed && !resolution.usedFallbackForUnavailable &&
        resolution.action == session->panelInfo.action && resolution.matchedKey &&
        resolution.matchedKey->sourceType == ContextSourceType::domain && resolution.best &&
        resolution.best->ruleID) {
        ruleID = resolution.best->ruleID;
    }
    const std::optional<std::string> folder = session->currentDirectory;
    const PanelActionType action = session->panelInfo.action;
    if (refuseWriteInSafeMode(panelID)) {
        return;
    }
    startDetached(
        runPromote(weak_from_this(), panelID, ruleID, std::move(normalized), folder, action));
}

Task<void> WayruneCoordinator::runPromote(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                          std::optional<Uuid> ruleID, std::string prefix,
                                          std::optional<std::string> folder,
                                          PanelActionType action) {
    std::shared_ptr<MemoryEngineProtocol> engine;
    const WallClock* clock = nullptr;
    UuidGenerator* uuids = nullptr;
    const FileSystemProbe* probe = nullptr;
    if (auto self = weak.lock()) {
        engine = self->dependencies_.memoryEngine;
        clock = &self->runtime_.clock;
        uuids = &self->runtime_.uuids;
        probe = &self->runtime_.probe;
    } else {
        co_return;
    }
    const std::string normalizedFolder =
        folder ? PathUtilities::normalizeDirectory(*folder, *probe) : std::string();
    const ContextKey key = ContextKey::urlPathPrefix(prefix);
    std::exception_ptr failure;
    try {
        if (ruleID) {
            MemoryRule promoted = co_await engine->promoteToPathPrefix(*ruleID, prefix);
            // The user may have moved on to a better folder since the dialog matched.
            if (!normalizedFolder.empty() &&
                PathUtilities::isDirectoryAvailable(normalizedFolder, *probe) &&
                normalizedFolder !=
                    PathUtilities::normalizeDirectory(promoted.folderPath, *probe)) {
                promoted.folderPath = normalizedFolder;
                promoted.lastUsedAt = clock->now();
                co_await engine->upsertRule(promoted);
            }
        } else {
            if (!folder) {
                if (auto self = weak.lock()) {
                    self->updateHUDStatus(
                        panelID,
                        HUDStatus::info(L10n("Navigate to a target folder before promoting",
                                             "请先进入目标目录后再升级路径规则")));
                }
                co_return;
            }
            if (normalizedFolder.empty()) {
                co_return;
            }
            MemoryRule rule;
            rule.id = uuids->next();
            rule.contextKey = key;
            rule.action = action;
            rule.folderPath = normalizedFolder;
            rule.isPinned = true;
            rule.hitCount = 1;
            rule.createdAt = clock->now();
            rule.lastUsedAt = rule.createdAt;
            co_await engine->upsertRule(rule);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    std::shared_ptr<SettingsStore> store;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (failure) {
            const std::string error = self->storeErrorText(failure);
            self->updateHUDStatus(panelID, HUDStatus::warning(L10n("Promote failed: " + error,
                                                                   "升级路径前缀失败：" + error)));
            co_return;
        }
        if (ActivePanelSession* session = self->sessions_.find(panelID);
            session && session->hudState) {
            HUDState& state = *session->hudState;
            state.contextKey = key;
            state.contextLabel = prefix;
            state.canPromoteToPathPrefix = false;
            state.suggestedPathPrefix.reset();
            state.statusMessage =
                L10n("Promoted to path-prefix rule: " + prefix, "已升级为路径前缀规则：" + prefix);
            state.statusIsWarning = false;
        }
        self->publishSession(panelID);
        if (!self->settingsStore_->isSettingsWindowOpen) {
            co_return;
        }
        store = self->settingsStore_;
    }
    co_await store->refreshRules();
}

// ---- Ignore the context ----

void WayruneCoordinator::performIgnoreContext(const Uuid& panelID) {
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!session || !session->snapshot) {
        return;
    }
    const ContextSnapshot& snapshot = *session->snapshot;
    if (snapshot.isPrivate) {
        updateHUDStatus(panelID, HUDStatus::info(L10n("Private windows are already excluded",
                                                      "无痕窗口本身不记录，无需加入黑名单")));
        return;
    }
    std::optional<ContextKey> key = snapshot.primaryKey;
    if (session->hudState && session->hudState->contextKey &&
        session->hudState->contextKey->sourceType == ContextSourceType::urlPathPrefix) {
        key = session->hudState->contextKey;
    }
    // A browser as a whole is never ignored from the bar.
    if (!key || (snapshot.category == AppCategory::browser &&
                 key->sourceType == ContextSourceType::appOnly)) {
        updateHUDStatus(panelID, noSpecificContext());
        return;
    }
    BlacklistEntry entry;
    entry.createdAt = runtime_.clock.now();
    switch (key->sourceType) {
        case ContextSourceType::domain:
            entry.kind = BlacklistEntry::Kind::domain;
            entry.value = key->value;
            break;
        case ContextSourceType::appOnly:
            entry.kind = BlacklistEntry::Kind::app;
            entry.value = snapshot.app.bundleID;
            break;
        case ContextSourceType::urlPathPrefix:
        case ContextSourceType::contact:
        case ContextSourceType::windowTitle:
            entry.kind = BlacklistEntry::Kind::contextKey;
            entry.value = key->storageKey();
            break;
    }
    if (refuseWriteInSafeMode(panelID)) {
        return;
    }
    entry.id = runtime_.uuids.next();
    startDetached(runIgnore(weak_from_this(), panelID, std::move(entry)));
}

Task<void> WayruneCoordinator::runIgnore(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                         BlacklistEntry entry) {
    std::shared_ptr<MemoryEngineProtocol> engine;
    if (auto self = weak.lock()) {
        engine = self->dependencies_.memoryEngine;
    } else {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await engine->addBlacklistEntry(entry);
    } catch (...) {
        failure = std::current_exception();
    }
    std::shared_ptr<SettingsStore> store;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (failure) {
            const std::string error = self->storeErrorText(failure);
            self->updateHUDStatus(
                panelID, HUDStatus::warning(L10n("Ignore failed: " + error, "忽略失败：" + error)));
            co_return;
        }
        if (ActivePanelSession* session = self->sessions_.find(panelID)) {
            session->hudDismissedByUser = true;
        }
        if (self->focusedPanelID_ == panelID) {
            self->dependencies_.floatingHUD->hide();
        }
        store = self->settingsStore_;
    }
    co_await store->refreshFavoritesAndBlacklist();
}

// ---- Add the current folder to the favourites ----

void WayruneCoordinator::performAddCurrentToFavorites(const Uuid& panelID) {
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!session || !session->snapshot || session->snapshot->isPrivate) {
        return;
    }
    if (!session->currentDirectory) {
        updateHUDStatus(panelID, couldNotReadFolder());
        return;
    }
    std::string folder =
        PathUtilities::normalizeDirectory(*session->currentDirectory, runtime_.probe);
    if (folder.empty() || refuseWriteInSafeMode(panelID)) {
        return;
    }
    startDetached(runAddFavorite(weak_from_this(), panelID, std::move(folder)));
}

Task<void> WayruneCoordinator::runAddFavorite(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                              std::string folder) {
    std::shared_ptr<MemoryEngineProtocol> engine;
    const WallClock* clock = nullptr;
    UuidGenerator* uuids = nullptr;
    const FileSystemProbe* probe = nullptr;
    if (auto self = weak.lock()) {
        engine = self->dependencies_.memoryEngine;
        clock = &self->runtime_.clock;
        uuids = &self->runtime_.uuids;
        probe = &self->runtime_.probe;
    } else {
        co_return;
    }
    std::exception_ptr failure;
    std::optional<FavoriteFolder> added;
    std::vector<FavoriteFolder> listed;
    bool alreadyThere = false;
    try {
        const std::vector<FavoriteFolder> existing = co_await engine->favorites();
        alreadyThere = std::any_of(existing.begin(), existing.end(), [&](const auto& favorite) {
            return PathUtilities::normalizeDirectory(favorite.path, *probe) == folder;
        });
        if (!alreadyThere) {
            std::int64_t sortOrder = 0;
            for (const auto& favorite : existing) {
                sortOrder = std::max(sortOrder, favorite.sortOrder + 1);
            }
            const FavoriteFolder favorite(uuids->next(), folder,
                                          PathUtilities::displayName(folder, *probe), sortOrder,
                                          clock->now(), *probe);
            co_await engine->addFavorite(favorite);
            added = favorite;
            const std::vector<FavoriteFolder> reread = co_await engine->favorites();
            listed = deduplicatedFavorites(reread, *probe);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    std::shared_ptr<SettingsStore> store;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (failure) {
            const std::string error = self->storeErrorText(failure);
            self->updateHUDStatus(
                panelID, HUDStatus::warning(
                             L10n("Failed to add favorite: " + error, "添加收藏失败：" + error)));
            co_return;
        }
        if (alreadyThere) {
            self->updateHUDStatus(panelID, HUDStatus::info(L10n("Folder is already in Favorites",
                                                                "该目录已在收藏夹中")));
            co_return;
        }
        if (ActivePanelSession* session = self->sessions_.find(panelID)) {
            if (session->hudState) {
                session->hudState->favorites = listed;
                session->hudState->statusMessage = L10n("Added to Favorites: " + added->displayName,
                                                        "已加入收藏夹：" + added->displayName);
                session->hudState->statusIsWarning = false;
            }
            self->publishSession(panelID);
        }
        store = self->settingsStore_;
    }
    co_await store->refreshFavoritesAndBlacklist();
}

}  // namespace wayrune
