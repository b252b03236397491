// The bar's recent folders, open Finder windows and favourites: gathered as the last stage
// of a dialog's processing, cleaned, and put into its bar state.

#include <algorithm>
#include <set>

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

std::int64_t recentLimit(const AppSettings& settings) {
    return std::clamp<std::int64_t>(settings.recentFolderLimit, 1, 3);
}

}  // namespace

Task<void> WayruneCoordinator::fillLists(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                         AppSettings settings, ResolutionResult resolution,
                                         TriggerDecision decision, CancelToken cancel) {
    const std::int64_t limit = recentLimit(settings);
    std::shared_ptr<MemoryEngineProtocol> engine;
    std::shared_ptr<const FinderWindowProviderProtocol> finderProvider;
    MainLoop* loop = nullptr;
    WorkerExecutor* worker = nullptr;
    const FileSystemProbe* probe = nullptr;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        engine = self->dependencies_.memoryEngine;
        finderProvider = self->dependencies_.finderWindowProvider;
        loop = &self->runtime_.loop;
        worker = &self->runtime_.worker;
        probe = &self->runtime_.probe;
    }

    // The Finder query runs beside the store's reads. It is cancelled with this task, and
    // every exit below waits for it, so it never outlives the processing.
    const CancelSource finderCancel(cancel);
    const CancelToken finderToken = finderCancel.token();
    const auto listWindows = [finderProvider, finderToken] {
        return finderProvider->openFinderWindows(finderToken);
    };
    const TaskHandle<std::vector<FinderWindowInfo>> finder =
        spawn(*loop, worker->run(*loop, listWindows));

    std::vector<FolderCandidate> recents;
    try {
        recents = co_await engine->recentFolders(limit + 1, cancel);
    } catch (...) {
        recents.clear();  // absorbed: the cold-start folders stand in
    }
    if (recents.empty()) {
        recents = coldStartRecentFolders(limit + 1, *probe);
    }
    if (cancel.isCancelled() || weak.expired()) {
        finderCancel.cancel();
        co_await finder;
        co_return;
    }

    std::vector<FavoriteFolder> favorites;
    try {
        favorites = co_await engine->favorites();
    } catch (...) {
        favorites.clear();
    }
    {
        auto self = weak.lock();
        if (!self) {
            finderCancel.cancel();
        } else {
            const std::optional<FolderCandidate> leftOut =
                decision == TriggerDecision::suggestOnly ? resolution.best : std::nullopt;
            self->updateLists(panelID, cancel, [&](HUDState& state) {
                state.recentFolders = deduplicatedRecents(recents, leftOut, limit, *probe);
                if (state.favorites.empty()) {
                    state.favorites = deduplicatedFavorites(favorites, *probe);
                }
            });
        }
    }

    std::vector<FinderWindowInfo> found;
    try {
        found = co_await finder;
    } catch (...) {
        found.clear();
    }
    if (found.empty()) {
        co_return;
    }
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    const std::vector<FinderWindowInfo> windows = deduplicatedFinderWindows(found, *probe);
    std::string current;
    if (const ActivePanelSession* session = self->sessions_.find(panelID);
        session && session->currentDirectory) {
        current = PathUtilities::normalizeDirectory(*session->currentDirectory, *probe);
    }
    self->updateLists(panelID, cancel, [&](HUDState& state) {
        state.finderWindows = windows;
        if (state.primary || state.decision != TriggerDecision::skip || state.canEnableWeChatOCR) {
            return;
        }
        // Nothing was resolved: the frontmost Finder window on another folder is a fair
        // suggestion.
        std::vector<FinderWindowInfo> byIndex = windows;
        std::stable_sort(byIndex.begin(), byIndex.end(),
                         [](const auto& a, const auto& b) { return a.index < b.index; });
        for (const auto& window : byIndex) {
            const std::string path = PathUtilities::normalizeDirectory(window.path, *probe);
            if (path.empty() || (!current.empty() && path == current) ||
                !PathUtilities::isDirectoryAvailable(path, *probe)) {
                continue;
            }
            FolderCandidate suggestion(
                window.path, window.title.empty() ? std::nullopt : std::optional(window.title),
                FolderCandidate::Source::finderWindow, ConfidenceTier::medium, true, std::nullopt,
                *probe);
            state.recentFolders = deduplicatedRecents(recents, suggestion, limit, *probe);
            state.primary = std::move(suggestion);
            state.decision = TriggerDecision::suggestOnly;
            return;
        }
    });
}

void WayruneCoordinator::updateLists(const Uuid& panelID, const CancelToken& cancel,
                                     const std::function<void(HUDState&)>& change) {
    if (cancel.isCancelled()) {
        return;
    }
    ActivePanelSession* session = sessions_.find(panelID);
    if (!session || session->hudDismissedByUser || !session->hudState) {
        return;
    }
    if (!settingsStore_->settings().showHUD) {
        return;
    }
    HUDState changed = *session->hudState;
    change(changed);
    if (changed == *session->hudState) {
        return;
    }
    session->hudState = changed;
    auto& hud = *dependencies_.floatingHUD;
    if (focusedPanelID_ == panelID && hud.isVisible()) {
        hud.update(changed);
    }
}

std::vector<FolderCandidate> WayruneCoordinator::coldStartRecentFolders(
    std::int64_t limit, const FileSystemProbe& probe) {
    std::vector<FolderCandidate> folders;
    if (limit <= 0) {
        return folders;
    }
    const std::string home = probe.homeDirectory();
    for (const char* name : {"/Downloads", "/Desktop", "/Documents"}) {
        if (static_cast<std::int64_t>(folders.size()) >= limit) {
            break;
        }
        const std::string path = PathUtilities::normalizeDirectory(home + name, probe);
        if (!path.empty() && PathUtilities::isDirectoryAvailable(path, probe)) {
            folders.emplace_back(path, std::nullopt, FolderCandidate::Source::recent,
                                 ConfidenceTier::low, true, std::nullopt, probe);
        }
    }
    return folders;
}

std::vector<FolderCandidate> WayruneCoordinator::deduplicatedRecents(
    const std::vector<FolderCandidate>& recents,
    const std::optional<FolderCandidate>& excludingPrimary, std::int64_t limit,
    const FileSystemProbe& probe) {
    std::set<std::string> seen;
    if (excludingPrimary) {
        seen.insert(PathUtilities::normalizeDirectory(excludingPrimary->path, probe));
    }
    std::vector<FolderCandidate> result;
    for (const auto& candidate : recents) {
        if (static_cast<std::int64_t>(result.size()) >= limit) {
            break;
        }
        std::string path = PathUtilities::normalizeDirectory(candidate.path, probe);
        if (path.empty() || !seen.insert(std::move(path)).second) {
            continue;
        }
        result.push_back(candidate);
    }
    return result;
}

std::vector<FavoriteFolder> WayruneCoordinator::deduplicatedFavorites(
    const std::vector<FavoriteFolder>& favorites, const FileSystemProbe& probe) {
    std::vector<FavoriteFolder> sorted = favorites;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });
    std::set<std::string> seen;
    std::vector<FavoriteFolder> result;
    for (auto& favorite : sorted) {
        std::string path = PathUtilities::normalizeDirectory(favorite.path, probe);
        if (path.empty() || !seen.insert(std::move(path)).second) {
            continue;
        }
        result.push_back(std::move(favorite));
    }
    return result;
}

std::vector<FinderWindowInfo> WayruneCoordinator::deduplicatedFinderWindows(
    const std::vector<FinderWindowInfo>& windows, const FileSystemProbe& probe) {
    std::set<std::string> seen;
    std::vector<FinderWindowInfo> result;
    for (const auto& window : windows) {
        std::string path = PathUtilities::normalizeDirectory(window.path, probe);
        if (path.empty() || !seen.insert(std::move(path)).second) {
            continue;
        }
        result.push_back(window);
    }
    return result;
}

}  // namespace wayrune
