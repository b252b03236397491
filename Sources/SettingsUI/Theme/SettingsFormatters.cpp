#include "SettingsUI/Theme/SettingsFormatters.hpp"

#include <cmath>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"

namespace wayrune::SettingsFormatters {

namespace {

icu::Locale interfaceLocale() {
    return WayruneL10n::shared().isChinese() ? icu::Locale("zh_Hans") : icu::Locale("en_US");
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// The largest unit in which the distance is at least one, as the platform's relative
// formatter picks it; the count is truncated toward zero.
std::pair<double, URelativeDateTimeUnit> relativeUnit(double seconds) {
    constexpr double minute = 60;
    constexpr double hour = 60 * minute;
    constexpr double day = 24 * hour;
    constexpr double week = 7 * day;
    constexpr double month = 30.436875 * day;  // the mean Gregorian month
    constexpr double year = 365.2425 * day;
    const double distance = std::fabs(seconds);
    const auto count = [seconds](double unit) { return std::trunc(seconds / unit); };
    if (distance < minute) {
        return {count(1), UDAT_REL_UNIT_SECOND};
    }
    if (distance < hour) {
        return {count(minute), UDAT_REL_UNIT_MINUTE};
    }
    if (distance < day) {
        return {count(hour), UDAT_REL_UNIT_HOUR};
    }
    if (distance < week) {
        return {count(day), UDAT_REL_UNIT_DAY};
    }
    if (distance < month) {
        return {count(week), UDAT_REL_UNIT_WEEK};
    }
    if (distance < year) {
        return {count(month), UDAT_REL_UNIT_MONTH};
    }
    return {count(year), UDAT_REL_UNIT_YEAR};
}

}  // namespace

std::string blacklistKindLabel(BlacklistEntry::Kind kind) {
    switch (kind) {
        case BlacklistEntry::Kind::app:
            return L10n("App (Bundle ID)", "应用 (Bundle ID)");
        case BlacklistEntry::Kind::domain:
            return L10n("Website Domain", "网站域名");
        case BlacklistEntry::Kind::contact:
            return L10n("IM Contact", "IM 联系人");
        case BlacklistEntry::Kind::contextKey:
            return L10n("Exact Context", "精确上下文");
        case BlacklistEntry::Kind::folderPrefix:
            return L10n("Folder Path", "目录前缀");
    }
    return {};
}

std::string blacklistPlaceholder(BlacklistEntry::Kind kind) {
    switch (kind) {
        case BlacklistEntry::Kind::app:
            return L10n("e.g. com.apple.TextEdit", "例如 com.apple.TextEdit");
        case BlacklistEntry::Kind::domain:
            return L10n("e.g. bank.example.com", "例如 bank.example.com");
        case BlacklistEntry::Kind::contact:
            return L10n("e.g. Finance Team", "例如 财务报销群");
        case BlacklistEntry::Kind::contextKey:
            return L10n("e.g. domain||example.com", "例如 domain||example.com");
        case BlacklistEntry::Kind::folderPrefix:
            return L10n("e.g. ~/Private or click Browse", "例如 ~/Private 或点击右侧浏览");
    }
    return {};
}

std::string sourceTypeLabel(ContextSourceType type) {
    switch (type) {
        case ContextSourceType::urlPathPrefix:
            return L10n("URL Prefix", "URL 路径前缀");
        case ContextSourceType::domain:
            return L10n("Domain", "域名");
        case ContextSourceType::contact:
            return L10n("Chat", "联系人");
        case ContextSourceType::windowTitle:
            return L10n("Window", "窗口标题");
        case ContextSourceType::appOnly:
            return L10n("App", "应用级");
    }
    return {};
}

PermissionBadge permissionBadge(PermissionGrantState state) {
    switch (state) {
        case PermissionGrantState::granted:
            return {L10n("Granted", "已授权"), ThemeColor::green, "checkmark.circle.fill"};
        case PermissionGrantState::denied:
            return {L10n("Denied", "已拒绝"), ThemeColor::red, "xmark.circle.fill"};
        case PermissionGrantState::notDetermined:
            return {L10n("Not Granted", "未授权"), ThemeColor::orange,
                    "exclamationmark.circle.fill"};
        case PermissionGrantState::notRequired:
            return {L10n("Not Needed", "当前无需授权"), ThemeColor::secondary, "minus.circle"};
        case PermissionGrantState::unknown:
            return {L10n("Pending", "待检测"), ThemeColor::secondary, "questionmark.circle"};
    }
    return {};
}

std::string relativeDate(double date, double now) {
    const double offset = date - now;
    if (!(std::fabs(offset) >= 10)) {  // also a date that is not a number
        return L10n("just now", "刚刚");
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(interfaceLocale(), nullptr, UDAT_STYLE_SHORT,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    const auto [count, unit] = relativeUnit(offset);
    icu::UnicodeString text;
    formatter.formatNumeric(count, unit, text, status);
    if (U_FAILURE(status)) {
        return shortDate(date);
    }
    return toUTF8(text);
}

std::string relativeDate(double date) {
    return relativeDate(date, SystemWallClock().now());
}

std::string shortDate(double date) {
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, interfaceLocale()));
    if (!formatter || !std::isfinite(date)) {
        return {};
    }
    icu::UnicodeString text;
    formatter->format(date * 1000.0, text);
    return toUTF8(text);
}

std::string decimal(double value, int fractionDigits) {
    if (!std::isfinite(value)) {
        return "";
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto text = icu::number::NumberFormatter::withLocale(interfaceLocale())
                          .precision(icu::number::Precision::fixedFraction(fractionDigits))
                          .formatDouble(value, status)
                          .toString(status);
    return U_SUCCESS(status) ? toUTF8(text) : "";
}

std::string count(std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    const auto text = icu::number::NumberFormatter::withLocale(interfaceLocale())
                          .formatInt(value, status)
                          .toString(status);
    return U_SUCCESS(status) ? toUTF8(text) : std::to_string(value);
}

}  // namespace wayrune::SettingsFormatters
