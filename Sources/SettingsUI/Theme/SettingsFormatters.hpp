#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SettingsUI/Theme/ThemeColor.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/Permissions.hpp"

namespace wayrune {

// How a permission state is shown: its label, colour and symbol.
struct PermissionBadge {
    std::string label;
    ThemeColor color = ThemeColor::secondary;
    std::string_view symbol;

    bool operator==(const PermissionBadge&) const = default;
};

// The bilingual labels and date texts shared by the settings pages. Each text is chosen in
// the interface language at the moment of the call.
namespace SettingsFormatters {

std::string blacklistKindLabel(BlacklistEntry::Kind kind);
// The example shown in the empty value field of the blacklist form.
std::string blacklistPlaceholder(BlacklistEntry::Kind kind);
std::string sourceTypeLabel(ContextSourceType type);
PermissionBadge permissionBadge(PermissionGrantState state);

// "just now" within 10 seconds either side of `now` (seconds since 1970), else the short
// relative text ("3 hr. ago", "in 2 days", "3小时前"), in "zh_Hans" for Chinese and
// "en_US" otherwise.
std::string relativeDate(double date, double now);
// Against the system clock.
std::string relativeDate(double date);
// The date alone in the medium style of the same locale ("Dec 27, 2026", "2026年12月27日"),
// in the local time zone.
std::string shortDate(double date);
// A number with exactly `fractionDigits` decimals ("0.8", "1,250"), in the interface
// language's locale whatever the process locale says; "" for a value that is not finite.
std::string decimal(double value, int fractionDigits);
// A whole count with the locale's grouping ("1,000,000").
std::string count(std::int64_t value);

}  // namespace SettingsFormatters
}  // namespace wayrune
