#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SettingsUI/Root/SettingsPageContext.hpp"

namespace wayrune {

// What the card shows of the last update check, when there is one.
struct UpdateResultContent {
    bool isUpdateAvailable = false;
    // "Update available: v1.5.0" or "You're up to date (v1.4.0)".
    std::string headline;
    std::string_view symbol;
    // Only for an available update whose feed names a minimum system version.
    std::optional<std::string> requirement;
    // "Release Notes" for an update, "Changelog" otherwise; both open the same address.
    std::string notesTitle;
    // Only for an available update with a download address.
    std::optional<std::string> downloadTitle;
    // Only when the feed gave a checksum.
    std::optional<std::string> sha256;
};

// The software-update card at the end of the preferences page: the running version, the
// last check and its outcome. Links open in the desktop's browser, never through a shell;
// the service has already kept only http(s) addresses. Main thread only; the context must
// outlive the model.
class SoftwareUpdateCardModel {
public:
    static constexpr std::string_view checkSymbol = "arrow.down.circle";
    static constexpr std::string_view sha256Label = "SHA-256:";

    explicit SoftwareUpdateCardModel(SettingsPageContext context) : context_(context) {}

    static std::string title();
    static std::string subtitle();
    std::string currentVersionLine() const;
    // Only once a check has a result.
    std::optional<std::string> lastCheckedLine() const;
    // "Checking…" while a check runs, else "Check for Updates".
    std::string checkButtonTitle() const;
    bool isChecking() const;
    bool isCheckEnabled() const { return !isChecking(); }
    void checkForUpdates();

    std::optional<UpdateResultContent> result() const;
    static std::string copyTitle();
    // The address "Release Notes" and "Changelog" open.
    std::string releaseNotesAddress() const;
    void openReleaseNotes();
    void openDownload();
    // The whole checksum, whatever the row shows of it.
    void copyChecksum();

private:
    SettingsPageContext context_;
};

}  // namespace wayrune
