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
    : environmentOverride_(environmentOverride),
      preferredLanguages_(std::move(preferredLanguages)) {}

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
}

void WayruneL10n::setOverride(std::optional<AppLanguage> language) {
    std::lock_guard lock(lock_);
    environmentOverride_ = language;
}

void WayruneL10n::setPreferredLanguages(PreferredLanguages preferredLanguages) {
    std::lock_guard lock(lock_);
    preferredLanguages_ = std::move(preferredLanguages);
}

AppLanguage WayruneL10n::effectiveLanguage() const {
    AppLanguage configured;
    std::optional<AppLanguage> override;
    PreferredLanguages source;
    {
        std::lock_guard lock(lock_);
        configured = configuredLanguage_;
        override = environmentOverride_;
        source = preferredLanguages_;
    }
    if (override && *override != AppLanguage::system)
        return *override;
    if (configured != AppLanguage::system)
        return configured;
    // Read outside the lock: the source may take its own locks.
    return resolved(AppLanguage::system, source ? source() : std::vector<std::string>{});
}

std::string L10n(std::string_view english, std::string_view chinese) {
    return std::string(WayruneL10n::shared().isChinese() ? chinese : english);
}

}  // namespace wayrune
