#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// How a browser's front tab is read: the first four by a script each, `geckoAX` through
// Accessibility alone.
enum class BrowserFamily { chromium, arc, dia, safari, geckoAX };

template <>
struct EnumCases<BrowserFamily> {
    static constexpr std::array cases{
        std::pair{BrowserFamily::chromium, std::string_view{"chromium"}},
        std::pair{BrowserFamily::arc, std::string_view{"arc"}},
        std::pair{BrowserFamily::dia, std::string_view{"dia"}},
        std::pair{BrowserFamily::safari, std::string_view{"safari"}},
        std::pair{BrowserFamily::geckoAX, std::string_view{"geckoAX"}},
    };
};

enum class IMFamily { wechat, wecom, feishu, slack, discord, telegram };

template <>
struct EnumCases<IMFamily> {
    static constexpr std::array cases{
        std::pair{IMFamily::wechat, std::string_view{"wechat"}},
        std::pair{IMFamily::wecom, std::string_view{"wecom"}},
        std::pair{IMFamily::feishu, std::string_view{"feishu"}},
        std::pair{IMFamily::slack, std::string_view{"slack"}},
        std::pair{IMFamily::discord, std::string_view{"discord"}},
        std::pair{IMFamily::telegram, std::string_view{"telegram"}},
    };
};

// True for the messengers whose chat title can be read from the window by on-device
// text recognition.
constexpr bool supportsOCR(IMFamily family) {
    return family == IMFamily::wechat || family == IMFamily::wecom || family == IMFamily::feishu;
}

// Which segment of a window title names the document.
enum class TitleSegmentStrategy { whole, firstSegment, lastSegment };

// What the catalogue knows of a document-centred application: its category, the names
// under which it shows itself inside its own window titles, and the title segment that
// names the document.
struct TitleAppProfile {
    AppCategory category = AppCategory::other;
    std::vector<std::string> appNames;
    TitleSegmentStrategy strategy = TitleSegmentStrategy::whole;

    bool operator==(const TitleAppProfile&) const = default;
};

// The fixed knowledge of other applications by bundle identifier. A row matches an
// identifier that equals its key or continues it with "." and more text, ignoring case
// (full Unicode lower-casing; nothing is trimmed); the first matching row wins. Pure and
// safe from any thread.
struct AppCatalog {
    static std::optional<BrowserFamily> browserFamily(std::string_view bundleID);
    static std::optional<IMFamily> imFamily(std::string_view bundleID);
    static std::optional<TitleAppProfile> titleProfile(std::string_view bundleID);

    // browser, instantMessaging, finder (only for exactly "com.apple.finder"), the title
    // profile's category, or other.
    static AppCategory category(std::string_view bundleID);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::TitleAppProfile> {
    std::size_t operator()(const wayrune::TitleAppProfile& profile) const noexcept {
        return wayrune::hashFields(profile.category, profile.appNames, profile.strategy);
    }
};
