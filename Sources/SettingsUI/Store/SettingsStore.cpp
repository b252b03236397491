#include "SettingsUI/Store/SettingsStore.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Before the first refresh nothing is known; Screen Recording matters only while
// title-strip recognition is on.
PermissionReport seededReport(const AppSettings& settings, double now) {
    PermissionReport report;
    report.states = {
        {PermissionKind::accessibility, PermissionGrantState::unknown},
        {PermissionKind::automation, PermissionGrantState::unknown},
        {PermissionKind::screenRecording, settings.enableWeChatOCR
                                              ? PermissionGrantState::unknown
                                              : PermissionGrantState::notRequired},
    };
    report.generatedAt = now;
    return report;
}

}  // namespace

SettingsStore::SettingsStore(SettingsDependencies dependencies, KeyValueStore& userDefaults,
                             Runtime runtime)
    : dependencies_(std::move(dependencies)),
      userDefaults_(userDefaults),
      runtime_(runtime),
      usageMetrics_(userDefaults),
      lifetime_(std::make_shared<SettingsStore*>(this)) {
    if (dependencies_.memoryEngine == nullptr || dependencies_.updateService == nullptr ||
        dependencies_.permissionManager == nullptr) {
        throw WayruneError::invalidInput("the settings store needs all three services");
    }
    const AppSettings loaded = loadSettings(userDefaults_);
    // Set before anything else is built, so every text made from here on is in the
    // user's language. Loading is no change: nothing is persisted or handed on.
    WayruneL10n::shared().setLanguage(loaded.appLanguage);
    settings_.set(loaded);
    hasCompletedOnboarding_.set(userDefaults_.boolean(onboardingDefaultsKey));
    autoJumpsCount = usageMetrics_.autoJumpCount();
    manualJumpsCount = usageMetrics_.manualJumpCount();
    savedJumpsCount = usageMetrics_.totalSavedJumps();
    permissionReport = seededReport(loaded, runtime_.clock.now());
    // Subscribed before anyone else, so a page told of new rules finds their index.
    rulesIndexing_ = rules.subscribe([this](const std::vector<MemoryRule>&) {
        releaseOffMainThread(
            std::exchange(rulesSearchIndex_, std::exchange(pendingRulesSearchIndex_, nullptr)));
    });
    connectChangeSignal();
}

SettingsStore::~SettingsStore() = default;

template <typename T>
void SettingsStore::forwardChanges(Published<T>& field) {
    changeForwarding_.push_back(field.subscribe([this](const T&) { changed.emit(); }));
}

void SettingsStore::connectChangeSignal() {
    forwardChanges(settings_);
    forwardChanges(hasCompletedOnboarding_);
    forwardChanges(selectedSection);
    forwardChanges(selectedRuleID);
    forwardChanges(rules);
    forwardChanges(favorites);
    forwardChanges(blacklist);
    forwardChanges(recentFolders);
    forwardChanges(permissionReport);
    forwardChanges(updateResult);
    forwardChanges(savedJumpsCount);
    forwardChanges(autoJumpsCount);
    forwardChanges(manualJumpsCount);
    forwardChanges(isRefreshing);
    forwardChanges(isCheckingUpdates);
    forwardChanges(isServicePaused);
    forwardChanges(isServiceRunning);
    forwardChanges(banner);
    forwardChanges(importProgress);
}

// ---- Settings ----

void SettingsStore::setSettings(AppSettings value) {
    const AppSettings previous = settings_.get();
    const bool isChange = value != previous;
    // The language switches before observers hear of the change, so whatever they draw,
    // and whatever the callback builds, is already in the new language.
    if (isChange) {
        WayruneL10n::shared().setLanguage(value.appLanguage);
    }
    settings_.set(std::move(value));
    if (isChange) {
        handleSettingsWrite();
    }
}

void SettingsStore::updateSettings(const std::function<void(AppSettings&)>& edit) {
    AppSettings value = settings_.get();
    edit(value);
    setSettings(std::move(value));
}

Subscription SettingsStore::subscribeSettings(std::function<void(const AppSettings&)> observer) {
    return settings_.subscribe(std::move(observer));
}

void SettingsStore::handleSettingsWrite() {
    persistSettings(settings_.get());
    if (dependencies_.onSettingsChanged) {
        // A copy: the callback may write the settings again.
        const AppSettings current = settings_.get();
        dependencies_.onSettingsChanged(current);
    }
}

AppSettings SettingsStore::loadSettings(const KeyValueStore& userDefaults) {
    const auto stored = userDefaults.value(settingsDefaultsKey);
    if (!stored) {
        return AppSettings::defaults();
    }
    try {
        return stored->get<AppSettings>();
    } catch (const std::exception&) {
        return AppSettings::defaults();
    }
}

void SettingsStore::persistSettings(const AppSettings& value) {
    try {
        userDefaults_.setValue(settingsDefaultsKey, nlohmann::json(value));
    } catch (const std::exception&) {
        // The preferences file could not be written; the value stays in effect in memory
        // and the next change tries again.
    }
}

// ---- Onboarding flag ----

void SettingsStore::setHasCompletedOnboarding(bool value) {
    const bool previous = hasCompletedOnboarding_.get();
    hasCompletedOnboarding_.set(value);
    if (value != previous) {
        try {
            userDefaults_.setValue(onboardingDefaultsKey, value);
        } catch (const std::exception&) {
            // Kept in memory for this run; the onboarding is offered again next launch.
        }
    }
}

Subscription SettingsStore::subscribeHasCompletedOnboarding(
    std::function<void(const bool&)> observer) {
    return hasCompletedOnboarding_.subscribe(std::move(observer));
}

void SettingsStore::completeOnboarding() {
    setHasCompletedOnboarding(true);
    if (dependencies_.onOnboardingCompleted) {
        dependencies_.onOnboardingCompleted();
    }
}

void SettingsStore::setSelfDemoPanelActive(bool active) {
    if (dependencies_.onSelfDemoPanelChanged) {
        dependencies_.onSelfDemoPanelChanged(active);
    }
}

// ---- Counters and service state ----

void SettingsStore::recordAutoJump() {
    autoJumpsCount = usageMetrics_.recordAutoJump();
    savedJumpsCount = usageMetrics_.totalSavedJumps();
}

void SettingsStore::recordManualJump() {
    manualJumpsCount = usageMetrics_.recordManualJump();
    savedJumpsCount = usageMetrics_.totalSavedJumps();
}

void SettingsStore::updateServiceStatus(bool isRunning, bool isPaused) {
    isServiceRunning = isRunning;
    isServicePaused = isPaused;
}

void SettingsStore::applyBackgroundUpdateResult(UpdateCheckResult result) {
    updateResult = std::optional<UpdateCheckResult>(std::move(result));
}

}  // namespace wayrune
