#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// What the user asked for on the floating bar, naming the dialog where it concerns one.
// One struct per case, held in `value`; two actions are equal when they are the same case
// with equal payloads. No JSON form.
struct HUDAction {
    // Send the dialog to `path`, chosen from a chip of kind `source`.
    struct Jump {
        Uuid panelID;
        std::string path;
        FolderCandidate::Source source = FolderCandidate::Source::rule;
        bool operator==(const Jump&) const = default;
    };
    struct Undo {
        Uuid panelID;
        bool operator==(const Undo&) const = default;
    };
    // Pin the current folder for the current context.
    struct PinCurrent {
        Uuid panelID;
        bool operator==(const PinCurrent&) const = default;
    };
    // Turn the domain rule into a rule for the URL path prefix `prefix`.
    struct PromoteToPathPrefix {
        Uuid panelID;
        std::string prefix;
        bool operator==(const PromoteToPathPrefix&) const = default;
    };
    // Add the current context to the blacklist.
    struct IgnoreContext {
        Uuid panelID;
        bool operator==(const IgnoreContext&) const = default;
    };
    struct AddCurrentToFavorites {
        Uuid panelID;
        bool operator==(const AddCurrentToFavorites&) const = default;
    };
    struct OpenSettings {
        bool operator==(const OpenSettings&) const = default;
    };
    // Open the settings where the messenger text recognition is set up.
    struct OpenWeChatOCRSetup {
        bool operator==(const OpenWeChatOCRSetup&) const = default;
    };
    struct ReportCompatibility {
        Uuid panelID;
        bool operator==(const ReportCompatibility&) const = default;
    };
    // Hide the bar for this dialog.
    struct Dismiss {
        Uuid panelID;
        bool operator==(const Dismiss&) const = default;
    };

    using Value = std::variant<Jump, Undo, PinCurrent, PromoteToPathPrefix, IgnoreContext,
                               AddCurrentToFavorites, OpenSettings, OpenWeChatOCRSetup,
                               ReportCompatibility, Dismiss>;
    Value value;

    template <class Case>
    requires std::is_constructible_v<Value, Case&&> HUDAction(Case&& action)
        : value(std::forward<Case>(action)) {}

    static HUDAction jump(Uuid panelID, std::string path, FolderCandidate::Source source) {
        return Jump{panelID, std::move(path), source};
    }
    static HUDAction undo(Uuid panelID) { return Undo{panelID}; }
    static HUDAction pinCurrent(Uuid panelID) { return PinCurrent{panelID}; }
    static HUDAction promoteToPathPrefix(Uuid panelID, std::string prefix) {
        return PromoteToPathPrefix{panelID, std::move(prefix)};
    }
    static HUDAction ignoreContext(Uuid panelID) { return IgnoreContext{panelID}; }
    static HUDAction addCurrentToFavorites(Uuid panelID) { return AddCurrentToFavorites{panelID}; }
    static HUDAction openSettings() { return OpenSettings{}; }
    static HUDAction openWeChatOCRSetup() { return OpenWeChatOCRSetup{}; }
    static HUDAction reportCompatibility(Uuid panelID) { return ReportCompatibility{panelID}; }
    static HUDAction dismiss(Uuid panelID) { return Dismiss{panelID}; }

    // The payload when the action is of this case, else null.
    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const HUDAction&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::HUDAction> {
    std::size_t operator()(const wayrune::HUDAction& action) const noexcept;
};
