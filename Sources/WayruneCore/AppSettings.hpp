#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The user's preferences: one record, stored as one JSON document under `storageKey`.
// Nothing is clamped or validated here; a negative limit or interval is kept as given.
struct AppSettings {
    enum class HUDEdge { top, bottom, automatic };

    static constexpr const char* storageKey = "com.wayrune.app.settings.v1";

    bool enableAutoJump = true;
    bool enableWeChatOCR = false;
    bool protectFilename = true;
    double typingGuardInterval = 0.8;  // seconds
    bool showHUD = true;
    HUDEdge hudEdge = HUDEdge::automatic;
    std::int64_t recentFolderLimit = 3;
    bool learnAutomatically = true;
    bool enableBorrowing = true;
    bool launchAtLogin = false;
    bool checkForUpdatesAutomatically = true;
    bool verboseLogging = false;
    AppLanguage appLanguage = AppLanguage::system;

    // The record with every default, built once and shared.
    static const AppSettings& defaults();

    bool operator==(const AppSettings&) const = default;
};

template <>
struct EnumCases<AppSettings::HUDEdge> {
    static constexpr std::array cases{
        std::pair{AppSettings::HUDEdge::top, std::string_view{"top"}},
        std::pair{AppSettings::HUDEdge::bottom, std::string_view{"bottom"}},
        std::pair{AppSettings::HUDEdge::automatic, std::string_view{"automatic"}},
    };
};

// Encoding writes all thirteen keys. Decoding takes the default for every key that is
// missing or null and ignores unknown keys; a value of the wrong JSON type or an
// enumeration text that names no case throws nlohmann::json::exception (the caller then
// falls back to `AppSettings::defaults()` as a whole).
void to_json(nlohmann::json& j, const AppSettings& settings);
void from_json(const nlohmann::json& j, AppSettings& settings);

}  // namespace wayrune

template <>
struct std::hash<wayrune::AppSettings> {
    std::size_t operator()(const wayrune::AppSettings& settings) const noexcept;
};
