#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/PanelRect.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One step in a dialog's life, delivered by the bridge to its one event handler. One
// struct per case, held in `value`; two events are equal when they are the same case with
// equal payloads. No JSON form.
struct PanelEvent {
    // A dialog was detected for the first time.
    struct Appeared {
        ActivePanelInfo panel;
        bool operator==(const Appeared&) const = default;
    };
    // The dialog moved or changed size.
    struct FrameChanged {
        Uuid panelID;
        PanelRect frame;
        bool operator==(const FrameChanged&) const = default;
    };
    // The dialog now shows another folder.
    struct DirectoryChanged {
        Uuid panelID;
        std::string directory;
        bool operator==(const DirectoryChanged&) const = default;
    };
    // A Save dialog closed in a way that may be a confirmation; the bridge is checking
    // whether a file was saved.
    struct AwaitingSave {
        Uuid panelID;
        bool operator==(const AwaitingSave&) const = default;
    };
    // The dialog is gone; `confirmed` tells a confirmation from a cancellation.
    struct Dismissed {
        Uuid panelID;
        bool confirmed = false;
        std::optional<std::string> finalDirectory;
        bool operator==(const Dismissed&) const = default;
    };

    using Value = std::variant<Appeared, FrameChanged, DirectoryChanged, AwaitingSave, Dismissed>;
    Value value;

    template <class Case>
    requires std::is_constructible_v<Value, Case&&> PanelEvent(Case&& event)
        : value(std::forward<Case>(event)) {}

    static PanelEvent appeared(ActivePanelInfo panel) { return Appeared{std::move(panel)}; }
    static PanelEvent frameChanged(Uuid panelID, PanelRect frame) {
        return FrameChanged{panelID, frame};
    }
    static PanelEvent directoryChanged(Uuid panelID, std::string directory) {
        return DirectoryChanged{panelID, std::move(directory)};
    }
    static PanelEvent awaitingSave(Uuid panelID) { return AwaitingSave{panelID}; }
    static PanelEvent dismissed(Uuid panelID, bool confirmed,
                                std::optional<std::string> finalDirectory) {
        return Dismissed{panelID, confirmed, std::move(finalDirectory)};
    }

    // The dialog the event is about: the panel's `id` for `Appeared`.
    Uuid panelID() const;

    // The payload when the event is of this case, else null.
    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const PanelEvent&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::PanelEvent> {
    std::size_t operator()(const wayrune::PanelEvent& event) const noexcept;
};
