#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "WayruneCore/UndoEntry.hpp"

namespace wayrune {

// The result of a jump or of an undo. Jumps and undo never fail with an error: every
// failure is a case here. One struct per case, held in `value`; two outcomes are equal
// when they are the same case with equal payloads. No JSON form.
struct JumpOutcome {
    // The dialog shows `directory` now. `undo` is absent when no navigation was needed.
    struct Succeeded {
        std::string directory;
        std::optional<UndoEntry> undo;
        bool filenameRestored = false;
        bool operator==(const Succeeded&) const = default;
    };
    // The folder to go to is empty, missing or unusable; the dialog was not touched.
    struct TargetUnavailable {
        std::string directory;
        bool operator==(const TargetUnavailable&) const = default;
    };
    // An undo sent the dialog back to `directory`.
    struct Undone {
        std::string directory;
        bool operator==(const Undone&) const = default;
    };
    // Not done; `reason` is already in the interface language.
    struct Failed {
        std::string reason;
        bool operator==(const Failed&) const = default;
    };
    // Not started because the user was typing in the dialog.
    struct CancelledUserTyping {
        bool operator==(const CancelledUserTyping&) const = default;
    };
    // The dialog no longer exists.
    struct PanelGone {
        bool operator==(const PanelGone&) const = default;
    };

    using Value =
        std::variant<Succeeded, TargetUnavailable, Undone, Failed, CancelledUserTyping, PanelGone>;
    Value value;

    template <class Case>
    requires std::is_constructible_v<Value, Case&&> JumpOutcome(Case&& outcome)
        : value(std::forward<Case>(outcome)) {}

    static JumpOutcome succeeded(std::string directory, std::optional<UndoEntry> undo,
                                 bool filenameRestored) {
        return Succeeded{std::move(directory), std::move(undo), filenameRestored};
    }
    static JumpOutcome targetUnavailable(std::string directory) {
        return TargetUnavailable{std::move(directory)};
    }
    static JumpOutcome undone(std::string directory) { return Undone{std::move(directory)}; }
    static JumpOutcome failed(std::string reason) { return Failed{std::move(reason)}; }
    static JumpOutcome cancelledUserTyping() { return CancelledUserTyping{}; }
    static JumpOutcome panelGone() { return PanelGone{}; }

    // True for `Succeeded` and `Undone`.
    bool isSuccess() const {
        return std::holds_alternative<Succeeded>(value) || std::holds_alternative<Undone>(value);
    }

    // The payload when the outcome is of this case, else null.
    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const JumpOutcome&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::JumpOutcome> {
    std::size_t operator()(const wayrune::JumpOutcome& outcome) const noexcept;
};
