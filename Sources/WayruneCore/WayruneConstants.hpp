#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/WayruneBuildEnvironment.hpp"

// The application's identity and the locations derived from it. None of these fail:
// every lookup that can miss has a fallback.
namespace wayrune::WayruneConstants {

inline constexpr const char* productionBundleIdentifier = "com.wayrune.app";
inline constexpr const char* sandboxBundleIdentifier = "com.wayrune.app.sandbox";
// The running build's identifier; also the log subsystem and the user-defaults key prefix.
inline constexpr const char* bundleIdentifier = productionBundleIdentifier;
inline constexpr const char* buildEnvironmentMarker = "WAYRUNE_BUILD_MODE_PRODUCTION";
inline constexpr const char* appName = "Wayrune";
inline constexpr const char* productionAppSupportFolderName = "Wayrune";
inline constexpr const char* sandboxAppSupportFolderName = "Wayrune-Sandbox";
inline constexpr const char* supportEmailInfoKey = "WayruneSupportEmail";
// Lets sandbox and debug builds point the site links elsewhere.
inline constexpr const char* siteURLInfoKey = "WayruneSiteURL";
inline constexpr const char* defaultSupportEmail = "support@wayrune.app";

// The product's own web addresses, all in one place: the site, its host names and the
// update feeds of the build environments.
inline constexpr const char* productionSiteURL = "https://wayrune.app";
inline constexpr const char* sandboxSiteURL = "https://sandbox.wayrune.app";
inline constexpr const char* fallbackSiteOrigin = "https://wayrune.app";
// The hosts (lower case) whose changelog links follow the interface language.
inline constexpr std::array<std::string_view, 3> siteHosts{"wayrune.app", "www.wayrune.app",
                                                           "sandbox.wayrune.app"};
inline constexpr const char* productionUpdateFeedURL =
    "https://api.wayrune.app/api/v1/updates/latest";
inline constexpr const char* sandboxUpdateFeedURL =
    "https://api.sandbox.wayrune.app/api/v1/updates/latest";
// The information-dictionary key, and the environment variable, that point sandbox and
// debug builds at another update feed.
inline constexpr const char* updateFeedURLInfoKey = "WayruneUpdateFeedURL";
inline constexpr const char* updateFeedURLEnvironmentKey = "WAYRUNE_UPDATE_FEED_URL";

// The trimmed "WayruneSupportEmail" value when it is text containing "@", else
// `defaultSupportEmail`.
std::string supportEmail(const AppBundle& bundle);

// "mailto:<address>", with "?subject=<percent-encoded subject>" when a non-empty subject
// is given.
std::string supportMailtoURL(const AppBundle& bundle, const std::optional<std::string>& subject);

// Production is never a sandbox and sandbox always is; debug builds count as sandbox
// builds so that development runs never touch the user's real memory.
bool isSandboxEnvironment(const AppBundle& bundle, const Environment& environment,
                          WayruneBuildEnvironment mode);

// The user's data folder followed by "Wayrune" (or "Wayrune-Sandbox"). On Linux the data
// folder is $XDG_DATA_HOME when it is absolute, else "$HOME/.local/share", else the
// account's home directory followed by ".local/share".
std::filesystem::path applicationSupportDirectory(const AppBundle& bundle,
                                                  const Environment& environment,
                                                  WayruneBuildEnvironment mode);
// The same for the running build and process.
std::filesystem::path applicationSupportDirectory();

// The product site's origin ("https://host[:port]"): the built-in production address in a
// production build; in sandbox and debug builds the configured http(s) address when it
// parses, else the built-in sandbox (sandbox) or production (debug) address.
std::string siteOriginURL(const AppBundle& bundle, const Environment& environment,
                          WayruneBuildEnvironment mode);

// The page a release-notes link sends the user to, in `language` (none: the effective
// interface language). A link to the site's changelog ("/", "/changelog", "/zh/changelog")
// gets the changelog of that language, keeping its query and fragment; any other link
// comes back unchanged; no link, or one that is no URL, gives the changelog on
// `siteOriginURL`. Never fails.
std::string localizedReleaseNotesURL(const std::optional<std::string>& link,
                                     const AppBundle& bundle, const Environment& environment,
                                     std::optional<AppLanguage> language,
                                     WayruneBuildEnvironment mode);

}  // namespace wayrune::WayruneConstants
