#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Platform/FileStore.hpp"
#include "SettingsUI/Rules/RuleSearchIndex.hpp"
#include "SettingsUI/Store/SettingsDependencies.hpp"
#include "SettingsUI/Store/SettingsSection.hpp"
#include "SettingsUI/Store/StatusBanner.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/Permissions.hpp"
#include "WayruneCore/RuleExportBundle.hpp"
#include "WayruneCore/Uuid.hpp"
#include "WayruneCore/WayruneUsageMetrics.hpp"

namespace wayrune {

// The one observable object behind the settings and onboarding windows. It holds the
// user's settings and persists every real change, hands each change to the running parts,
// keeps the lists the pages show (rules, favourites, blacklist, recent folders), the
// permission report, the last update check, the jump counters, the service state and the
// one status banner. It reaches the memory store, the permission manager and the update
// service only through its dependencies.
//
// Main thread only. Every observed field notifies its subscribers on every assignment,
// an equal value included, after the value is stored (observers read the new value), and
// `changed` fires with it. The asynchronous operations capture the store: it must outlive the
// tasks it starts (the application keeps it for the whole run). None of them fails
// towards the caller except the two backup operations; outcomes are banners.
class SettingsStore {
public:
    static constexpr const char* settingsDefaultsKey = AppSettings::storageKey;
    static constexpr const char* onboardingDefaultsKey = "com.wayrune.app.onboardingCompleted.v1";
    // How long a banner stays unless a newer one replaces it, in seconds of the loop's
    // monotonic clock.
    static constexpr double bannerDismissDelay = 4.5;
    // Longest banner, and longest raiser's message inside an error text, in bytes; longer
    // ones are cut with "…".
    static constexpr std::size_t bannerMessageBytes = 600;
    static constexpr std::size_t errorMessageBytes = 240;
    // Recent folders loaded with the rules.
    static constexpr std::int64_t recentFolderLoadLimit = 5;

    // Where time, identifiers and the file system come from; borrowed, must outlive the
    // store.
    struct Runtime {
        MainLoop& loop;
        const WallClock& clock;
        UuidGenerator& uuids;
        const FileSystemProbe& probe = systemFileSystemProbe();
        // Where a reloaded list of rules is sorted and indexed for the rules page's search,
        // and the replaced list freed: for a large list each takes longer than a frame.
        // Without one that work runs on the main thread.
        WorkerExecutor* worker = nullptr;
    };

    // Loads the settings and the onboarding flag from `userDefaults` and sets the interface
    // language to the loaded one; touches no service. Throws `WayruneError::invalidInput`
    // when a service of `dependencies` is missing.
    SettingsStore(SettingsDependencies dependencies, KeyValueStore& userDefaults, Runtime runtime);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // ---- Constant parts ----
    const SettingsDependencies& dependencies() const { return dependencies_; }
    KeyValueStore& userDefaults() const { return userDefaults_; }
    WayruneUsageMetrics& usageMetrics() { return usageMetrics_; }
    MainLoop& mainLoop() const { return runtime_.loop; }
    // Where long work of the store and its pages runs; none in some tests.
    WorkerExecutor* worker() const { return runtime_.worker; }
    const WallClock& clock() const { return runtime_.clock; }
    const std::string& appVersion() const { return dependencies_.appVersion; }
    bool isStorageDegraded() const { return dependencies_.isStorageDegraded; }
    const std::optional<std::string>& storageDegradedReason() const {
        return dependencies_.storageDegradedReason;
    }

    // Set by the window controller while the settings window is open. Not observed.
    bool isSettingsWindowOpen = false;

    // ---- Settings ----
    const AppSettings& settings() const { return settings_.get(); }
    // A write of the whole value. When it differs from the current one: the interface
    // language follows the new value, observers are told, the value is persisted, and
    // `onSettingsChanged` receives it. An equal value only notifies observers.
    void setSettings(AppSettings value);
    // A write of one or more fields in place, with the same handling.
    void updateSettings(const std::function<void(AppSettings&)>& edit);
    [[nodiscard]] Subscription subscribeSettings(std::function<void(const AppSettings&)> observer);

    // The stored settings, or the defaults when nothing or something undecodable is
    // stored (the stored data is left as it is).
    static AppSettings loadSettings(const KeyValueStore& userDefaults);
    // Stores `value` under `settingsDefaultsKey`. A preferences store that cannot write
    // keeps the value in memory; nothing is reported.
    void persistSettings(const AppSettings& value);

    // ---- Onboarding flag ----
    bool hasCompletedOnboarding() const { return hasCompletedOnboarding_.get(); }
    // Notifies observers; stores the flag only when it changed.
    void setHasCompletedOnboarding(bool value);
    [[nodiscard]] Subscription subscribeHasCompletedOnboarding(
        std::function<void(const bool&)> observer);

    // ---- Plain observed state ----
    Published<SettingsSection> selectedSection{SettingsSection::overview};
    Published<std::optional<Uuid>> selectedRuleID;
    Published<std::vector<MemoryRule>> rules;
    // The search index of `rules`, built beside them when the store reloaded them; null
    // after any other assignment (the rules page then builds its own).
    const std::shared_ptr<const RuleSearchIndex>& rulesSearchIndex() const {
        return rulesSearchIndex_;
    }
    // Frees what `unused` holds on the worker when it is its last holder (the main thread
    // when there is no worker): for lists and indexes that take longer than a frame to free.
    void releaseOffMainThread(std::shared_ptr<const void> unused);
    Published<std::vector<FavoriteFolder>> favorites;
    Published<std::vector<BlacklistEntry>> blacklist;
    Published<std::vector<FolderCandidate>> recentFolders;
    Published<PermissionReport> permissionReport;
    Published<std::optional<UpdateCheckResult>> updateResult;
    Published<std::int64_t> savedJumpsCount{0};
    Published<std::int64_t> autoJumpsCount{0};
    Published<std::int64_t> manualJumpsCount{0};
    Published<bool> isRefreshing{false};
    Published<bool> isCheckingUpdates{false};
    Published<bool> isServicePaused{false};
    Published<bool> isServiceRunning{false};
    Published<std::optional<StatusBanner>> banner;
    // While a backup is imported, the count of its records read so far; nothing otherwise.
    Published<std::optional<std::int64_t>> importProgress;

    // Fires on every assignment of any observed field (alongside that field's own
    // subscribers). Pages that redraw as a whole listen here.
    Signal<> changed;

    // ---- Synchronous operations ----
    // Sets the onboarding flag (stored if it changed) and calls `onOnboardingCompleted`
    // every time.
    void completeOnboarding();
    // Hands the value to `onSelfDemoPanelChanged`; stores nothing.
    void setSelfDemoPanelActive(bool active);
    void recordAutoJump();
    void recordManualJump();
    // Sets `isServiceRunning`, then `isServicePaused`; the two are not reconciled.
    void updateServiceStatus(bool isRunning, bool isPaused);
    // The result of a background check: no banner, `isCheckingUpdates` untouched.
    void applyBackgroundUpdateResult(UpdateCheckResult result);

    // ---- Banner ----
    // Shows a new banner (fresh identifier) and dismisses it after `bannerDismissDelay`
    // unless a newer banner replaced it; a pending dismissal of an older banner is cancelled.
    void showBanner(StatusBanner::Style style, std::string message);
    // Removes the banner at once and cancels the pending dismissal.
    void dismissBanner();

    // The short text of an error in the current interface language: a `WayruneError` by
    // its kind with its message in brackets, any other exception by its own description,
    // either cut to `errorMessageBytes`.
    static std::string formatError(const std::exception& error);
    static std::string formatError(const std::exception_ptr& error);
    static std::string permissionDisplayName(PermissionKind kind);

    // ---- Refresh, permissions, recognition consent and updates ----
    // Permissions, rules and favourites with blacklist reloaded concurrently;
    // `isRefreshing` is true until all three have finished.
    Task<void> refreshAll();
    // Reloads `rules` (sorted) and `recentFolders`; a failure keeps both and shows the
    // load error; failing recent folders alone give an empty list without a banner.
    Task<void> refreshRules();
    // Reloads `favorites` and then `blacklist` (sorted); a failure shows the load error
    // and keeps the list that failed.
    Task<void> refreshFavoritesAndBlacklist();
    // Reloads the permission report; calls `onCorePermissionsReady` when the report turns
    // core-ready.
    Task<void> refreshPermissions();
    Task<void> requestPermission(PermissionKind kind);
    Task<void> openSystemSettings(PermissionKind kind);
    // Switches title-strip recognition on after the user consented, asks for Screen
    // Recording and reports by the answer of that request.
    Task<void> enableWeChatOCRAfterConsent();
    Task<void> disableWeChatOCR();
    // The manual update check: `updateResult` and a banner; `isCheckingUpdates` meanwhile.
    Task<void> checkForUpdates();

    // ---- Data actions ----
    // Each refuses in storage safe mode, validates its input, makes one memory-store
    // call, refreshes the affected lists and reports in the banner.
    Task<void> addFavorite(std::string path, std::optional<std::string> displayName);
    Task<void> removeFavorite(Uuid id);
    // A folder prefix must be written as an absolute path or begin with "~"; anything else
    // is refused with a warning, since it would be read against the working directory.
    Task<void> addBlacklistEntry(BlacklistEntry::Kind kind, std::string value, std::string scope);
    Task<void> removeBlacklistEntry(Uuid id);
    Task<void> togglePin(MemoryRule rule);
    Task<void> deleteRule(Uuid id);
    Task<void> promoteToPathPrefix(MemoryRule rule, std::string prefix);
    Task<void> resetAllData();

    // The backup document (indented, sorted keys, ISO-8601 dates). In storage safe mode
    // the export is refused with a warning banner and gives nothing, since it would hold
    // only the temporary database. Throws the memory store's or the encoder's error.
    Task<std::optional<std::string>> exportRulesJSON();
    // Imports a backup document and refreshes the lists; the summary banner on success.
    // Throws `WayruneError::storage` in safe mode (after its banner), `invalidInput` for a
    // document that is no backup, or the memory store's error.
    Task<ImportSummary> importRulesJSON(std::string data, ImportStrategy strategy);
    // The same for a backup read in pieces on the memory store's thread: `importProgress`
    // counts its records meanwhile, and `cancelImport` stops it with the store as it was
    // (the runtime's `CancelledError`, after an information banner). A file larger than
    // `BackupImportProgress::defaultMaxBytes` is refused before it is read.
    Task<ImportSummary> importRules(FileStore::OpenedFile file, ImportStrategy strategy);
    bool isImporting() const { return importProgress.get().has_value(); }
    void cancelImport();

    // Starts `task` as a detached main-thread task, the way pages start their buttons'
    // work without waiting for it.
    TaskHandle<void> start(Task<void> task) { return spawn(runtime_.loop, std::move(task)); }

private:
    void handleSettingsWrite();
    void refuseInSafeMode();
    // Runs the memory-store call of one data action and reports its outcome.
    Task<bool> performStoreCall(Task<void> call, std::string_view englishPrefix,
                                std::string_view chinesePrefix);
    void showFailure(std::string_view englishPrefix, std::string_view chinesePrefix,
                     const std::exception_ptr& error);
    void connectChangeSignal();
    struct PreparedRules {
        std::vector<MemoryRule> rules;
        std::shared_ptr<const RuleSearchIndex> index;
    };
    // Sorts loaded rules and indexes them, on the worker when there is one.
    Task<PreparedRules> prepareRules(std::vector<MemoryRule> loaded);
    // Publishes prepared rules with their index and frees the list they replace.
    void publishRules(PreparedRules prepared);
    // Freeing a million rules, or their index, takes the main thread longer than a frame.
    void freeOffMainThread(std::vector<MemoryRule> unused);
    template <typename T>
    void forwardChanges(Published<T>& field);

    SettingsDependencies dependencies_;
    KeyValueStore& userDefaults_;
    Runtime runtime_;
    WayruneUsageMetrics usageMetrics_;
    Published<AppSettings> settings_;
    Published<bool> hasCompletedOnboarding_{false};
    TimerHandle bannerDismissTask_;
    CancelSource importCancel_;
    // Held weakly by the banner's dismissal, which then ends without effect once the
    // store is gone.
    std::shared_ptr<SettingsStore*> lifetime_;
    std::vector<Subscription> changeForwarding_;
    // Handed from `publishRules` to the first subscriber of `rules`, so every other
    // assignment leaves no stale index behind.
    std::shared_ptr<const RuleSearchIndex> pendingRulesSearchIndex_;
    std::shared_ptr<const RuleSearchIndex> rulesSearchIndex_;
    Subscription rulesIndexing_;
    std::uint64_t rulesLoadsAnswered_ = 0;
    std::uint64_t rulesLoadPublished_ = 0;
};

}  // namespace wayrune
