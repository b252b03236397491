#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "SettingsUI/Favicons/Favicon.hpp"
#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "WayruneCore/ContextKey.hpp"

namespace wayrune {

// The appearance the tile is drawn on.
enum class ColorScheme { light, dark };

// A favicon that was loaded for a host.
struct LoadedFavicon {
    std::string host;
    Favicon icon;
};

// What one rule's icon tile shows, decided without drawing anything. The tile is 30 × 30
// points; a favicon sits centred in a 27 × 27 box.
struct RuleIconContent {
    // The category's symbol, in the accent colour when the row is selected, else in the
    // secondary colour, at a font size of 16.
    struct Symbol {
        std::string symbolName;
        bool accentTinted = false;
        bool operator==(const Symbol&) const = default;
    };
    // The site's icon at `side` points (21 on a backdrop, 24 without); the backdrop is a
    // rounded rectangle filling the 27-point box in the foreground colour at 85 %.
    struct SiteIcon {
        Favicon favicon;
        bool backdrop = false;
        double side = 24;
        bool operator==(const SiteIcon&) const = default;
    };
    // The application's icon, in its own colours, scaled to fit the tile.
    struct ApplicationIcon {
        RuleApplication application;
        bool operator==(const ApplicationIcon&) const = default;
    };

    using Value = std::variant<Symbol, SiteIcon, ApplicationIcon>;
    Value value;

    template <class Case>
    requires std::is_constructible_v<Value, Case&&> RuleIconContent(Case&& content)
        : value(std::forward<Case>(content)) {}

    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }
    bool operator==(const RuleIconContent&) const = default;
};

// A dark icon on a dark appearance (brightness below 0.22) or a light one on a light
// appearance (above 0.8) needs a backdrop to stay visible.
bool needsBackdrop(double brightness, ColorScheme scheme);

// The tile of `key`: a site's favicon when `favicon` was loaded for the key's own host;
// an installed application's icon; otherwise the category symbol (while a favicon loads,
// when none exists, when the application is not installed, or when the key names
// neither).
RuleIconContent ruleIconContent(const ContextKey& key, bool isSelected, ColorScheme scheme,
                                const std::optional<LoadedFavicon>& favicon,
                                RuleApplicationResolver& applications);

}  // namespace wayrune
