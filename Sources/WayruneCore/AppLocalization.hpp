#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The interface language the user chose; `system` follows the system's preference.
enum class AppLanguage { system, english, simplifiedChinese };

template <>
struct EnumCases<AppLanguage> {
    static constexpr std::array cases{
        std::pair{AppLanguage::system, std::string_view{"system"}},
        std::pair{AppLanguage::english, std::string_view{"en"}},
        std::pair{AppLanguage::simplifiedChinese, std::string_view{"zh-Hans"}},
    };
};

// `english` or `simplifiedChinese`, never `system`: `system` is Chinese when the first
// preferred language begins with "zh" (any case), English otherwise or for an empty list.
AppLanguage resolved(AppLanguage language, const std::vector<std::string>& preferredLanguages);

// The process-wide interface language: the configured language, an override read once
// from WAYRUNE_LANG, and the system's preferred languages, read when they are supplied
// (a process's environment does not change under it). Every text of a view asks for the
// language, so the answer is kept ready and changed only when one of the three is. Safe
// from any thread.
class WayruneL10n {
public:
    using PreferredLanguages = std::function<std::vector<std::string>()>;

    WayruneL10n(std::optional<AppLanguage> environmentOverride,
                PreferredLanguages preferredLanguages);

    // The instance of this process, created on first use from its environment.
    static WayruneL10n& shared();

    // WAYRUNE_LANG's value to a language: "en", "en-*", "english" give English; "zh",
    // "zh-*", "zh_*" give Chinese; "system" gives `system`; anything else, blank or
    // absent gives nothing. Trimmed and compared without case.
    static std::optional<AppLanguage> parseOverride(std::optional<std::string_view> text);

    AppLanguage configured() const;
    void setLanguage(AppLanguage language);
    void setOverride(std::optional<AppLanguage> language);
    // Lets tests and the application supply the system's preferred languages; read now.
    void setPreferredLanguages(PreferredLanguages preferredLanguages);

    AppLanguage effectiveLanguage() const;
    bool isChinese() const { return effectiveLanguage() == AppLanguage::simplifiedChinese; }

private:
    // Works out the effective language again; under `lock_`.
    void settle();

    mutable std::mutex lock_;
    AppLanguage configuredLanguage_ = AppLanguage::system;
    std::optional<AppLanguage> environmentOverride_;
    AppLanguage systemLanguage_ = AppLanguage::english;  // the preferred languages resolved
    std::atomic<AppLanguage> effective_{AppLanguage::english};
};

// The Chinese text when the effective language is Simplified Chinese, else the English
// one. Chosen at the moment of the call.
std::string L10n(std::string_view english, std::string_view chinese);

}  // namespace wayrune
