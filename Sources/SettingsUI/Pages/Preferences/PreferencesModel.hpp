#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/AppSettings.hpp"

namespace wayrune {

class SettingsStore;

// An on/off preference: its texts and the settings field it switches.
struct PreferenceToggleRow {
    std::string title;
    std::string subtitle;
    bool AppSettings::*field = nullptr;
    bool isOn = false;
};

template <typename Value>
struct PickerOption {
    std::string title;
    Value value{};

    bool operator==(const PickerOption&) const = default;
};

// A pop-up picker row: its texts, its options in order and the selected value.
template <typename Value>
struct PreferencePickerRow {
    std::string title;
    std::string subtitle;
    // Not shown; read by assistive technology.
    std::string accessibleLabel;
    std::vector<PickerOption<Value>> options;
    Value selected{};
};

// The preferences and messenger-recognition page: one control for every setting, each
// writing a changed copy of the settings back into the store at once. The model is built
// afresh with its page, so the consent flag starts lowered every time. Main thread only;
// the store must outlive it.
class PreferencesModel {
public:
    static constexpr double typingGuardMinimum = 0.2;
    static constexpr double typingGuardMaximum = 2.5;
    static constexpr double typingGuardStep = 0.1;
    // 0.2, 0.3, … 2.5.
    static constexpr int typingGuardPositions = 24;

    explicit PreferencesModel(SettingsStore& store) : store_(store) {}

    static std::string title();
    static std::string subtitle();

    // ---- Path memory and auto-jump ----
    static std::string pathMemoryCardTitle();
    static std::string pathMemoryCardSubtitle();
    std::vector<PreferenceToggleRow> pathMemoryToggles() const;
    static std::string typingGuardTitle();
    static std::string typingGuardSubtitle();
    double typingGuardInterval() const;
    // "0.8s" | "0.8 秒".
    std::string typingGuardValueLabel() const;
    // The slider's position for the stored interval (0 … 23), clamped.
    int typingGuardPosition() const;
    void setTypingGuardPosition(int position);

    // ---- Floating bar ----
    static std::string floatingBarCardTitle();
    static std::string floatingBarCardSubtitle();
    PreferenceToggleRow showHUDToggle() const;
    // Shown while the bar is hidden and automatic jumps are on.
    bool showsFloatingBarNote() const;
    static std::string floatingBarNote();
    PreferencePickerRow<AppSettings::HUDEdge> hudEdgePicker() const;
    PreferencePickerRow<std::int64_t> recentFolderLimitPicker() const;

    // ---- Messenger recognition ----
    static std::string recognitionCardTitle();
    static std::string recognitionCardSubtitle();
    static std::string recognitionTitle();
    static std::string recognitionTag();
    static std::string recognitionExplanation();
    // The switch shows the stored setting; it turns on only through the consent sheet.
    bool isRecognitionOn() const;
    // On opens the consent sheet and changes nothing; off switches recognition off.
    void setRecognition(bool on);
    bool showsScreenRecordingRow() const;
    static std::string screenRecordingLabel();
    PermissionBadge screenRecordingBadge() const;
    bool showsScreenRecordingButtons() const;
    static std::string grantAccessTitle();
    static std::string systemSettingsTitle();
    void requestScreenRecording();
    void openScreenRecordingSettings();

    // ---- General ----
    static std::string generalCardTitle();
    PreferencePickerRow<AppLanguage> languagePicker() const;
    std::vector<PreferenceToggleRow> generalToggles() const;

    // Writes one field; an equal value changes nothing in the store.
    void setToggle(bool AppSettings::*field, bool value);
    void setHUDEdge(AppSettings::HUDEdge edge);
    void setRecentFolderLimit(std::int64_t limit);
    void setLanguage(AppLanguage language);

    // ---- Consent sheet ----
    bool isShowingConsent() const { return showingConsent_; }
    // "Not Now" or Escape: closes the sheet and nothing else.
    void declineConsent();
    // "Accept & Enable" or Return: closes the sheet, then switches recognition on and asks
    // for Screen Recording.
    void acceptConsent();

private:
    PreferenceToggleRow toggle(std::string title, std::string subtitle,
                               bool AppSettings::*field) const;

    SettingsStore& store_;
    bool showingConsent_ = false;
};

}  // namespace wayrune
