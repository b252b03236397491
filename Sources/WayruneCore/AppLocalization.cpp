#include "WayruneCore/AppLocalization.hpp"

#include <cstdlib>

#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

AppLanguage resolved(AppLanguage language, const std::vector<std::string>& preferredLanguages) {
    if (language != AppLanguage::system)
        return language;
    const std::string first = preferredLanguages.empty() ? "en" : preferredLanguages.front();
    return unicode::lowercased(first).starts_with("zh") ? AppLanguage::simplifiedChinese
                                                        : AppLanguage::english;
}

WayruneL10n::WayruneL10n(std::optional<AppLanguage> environmentOverride,
                         PreferredLanguages preferredLanguages)
    : environmentOverride_(environmentOverride) {
    setPreferredLanguages(std::move(preferredLanguages));
}

WayruneL10n& WayruneL10n::shared() {
    static WayruneL10n instance = [] {
        const char* variable = std::getenv("WAYRUNE_LANG");
        auto override = parseOverride(
            variable == nullptr ? std::nullopt : std::optional<std::string_view>(variable));
        return WayruneL10n(override,
                           [] { return preferredLanguages(currentProcessEnvironment()); });
    }();
    return instance;
}

std::optional<AppLanguage> WayruneL10n::parseOverride(std::optional<std::string_view> text) {
    if (!text)
        return std::nullopt;
    const std::string value = unicode::lowercased(unicode::trimWhiteSpace(*text));
    if (value.empty())
        return std::nullopt;
    if (value == "en" || value.starts_with("en-") || value == "english") {
        return AppLanguage::english;
    }
    if (value == "zh" || value.starts_with("zh-") || value.starts_with("zh_")) {
        return AppLanguage::simplifiedChinese;
    }
    if (value == "system")
        return AppLanguage::system;
    return std::nullopt;
}

AppLanguage WayruneL10n::configured() const {
    std::lock_guard lock(lock_);
    return configuredLanguage_;
}

void WayruneL10n::setLanguage(AppLanguage language) {
    std::lock_guard lock(lock_);
    configuredLanguage_ = language;
    settle();
}

void WayruneL10n::setOverride(std::optional<AppLanguage> language) {
    std::lock_guard lock(lock_);
    environmentOverride_ = language;
    settle();
}

void WayruneL10n::setPreferredLanguages(PreferredLanguages preferredLanguages) {
    // Read outside the lock: the source may take its own locks.
    const auto system =
        resolved(AppLanguage::system,
                 preferredLanguages ? preferredLanguages() : std::vector<std::string>{});
    std::lock_guard lock(lock_);
    systemLanguage_ = system;
    settle();
}

void WayruneL10n::settle() {
    AppLanguage language = systemLanguage_;
    if (environmentOverride_ && *environmentOverride_ != AppLanguage::system)
        language = *environmentOverride_;
    else if (configuredLanguage_ != AppLanguage::system)
        language = configuredLanguage_;
    effective_.store(language, std::memory_order_release);
}

AppLanguage WayruneL10n::effectiveLanguage() const {
    return effective_.load(std::memory_order_acquire);
}

std::string L10n(std::string_view english, std::string_view chinese) {
    return std::string(WayruneL10n::shared().isChinese() ? chinese : english);
}

}  // namespace wayrune
