#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/PanelStateMachine.hpp"

namespace wayrune {

class PanelAXDriver;

// The Go-to-Folder sheet's path field as a jump found it.
struct GoToTarget {
    AXNodeRef field;                         // always the element that had the keyboard
    std::optional<AXNodeRef> window;         // the separate window holding it, if any
    std::optional<AXNodeRef> confirmButton;  // the sheet's Go button, when recognised
    bool isDirect = false;  // accepted on its own or its container's identifier, unscanned

    bool operator==(const GoToTarget&) const = default;
};

// Whether a dialog shows the jump's target folder.
struct LandingState {
    struct Elsewhere {
        std::string shown;  // the folder it resolves to, or the name its pop-up shows
        bool operator==(const Elsewhere&) const = default;
    };
    struct Landed {
        bool operator==(const Landed&) const = default;
    };
    struct Undetermined {
        bool operator==(const Undetermined&) const = default;
    };
    using Value = std::variant<Elsewhere, Landed, Undetermined>;
    Value value = Undetermined{};

    static LandingState elsewhere(std::string shown) { return {Elsewhere{std::move(shown)}}; }
    static LandingState landed() { return {Landed{}}; }
    static LandingState undetermined() { return {Undetermined{}}; }
    bool isLanded() const { return std::holds_alternative<Landed>(value); }

    bool operator==(const LandingState&) const = default;
};

// The two decisions a jump takes by looking at the dialog: is the Go-to-Folder field
// there yet, and does the dialog show the target. Main thread; Accessibility reads only.
class GoToFolderSearch {
public:
    // The driver must outlive the search; the home folder and the folder names come from
    // its file system.
    GoToFolderSearch(PanelAXDriver& driver, AXTreeScanner scanner);

    // The Go-to-Folder field of `panel`, or nothing while it is not there. Only the
    // element that has the keyboard is ever accepted, never one of `excludingFields`,
    // and never in a window that existed before the shortcut (`preExistingWindows`) or
    // that is itself a tracked dialog (`trackedRoots`).
    std::optional<GoToTarget> findGoToField(const TrackedPanel& panel,
                                            const std::unordered_set<AXNodeRef>& excludingFields,
                                            const std::unordered_set<AXNodeRef>& preExistingWindows,
                                            const std::unordered_set<AXNodeRef>& trackedRoots);

    // From a fresh scan of the dialog and its classification: whether it shows `target`
    // (a normalised folder path). Only explicit evidence and the location pop-up count;
    // without either the answer is `undetermined`, which is never a landing.
    LandingState verifyLanding(const AXScanResult& scan, const PanelClassification& classification,
                               const std::string& target) const;

    // What a control says to a person: its title, else its description, else its value.
    static std::string label(const ScannedElement& element);

private:
    PanelAXDriver& driver_;
    AXTreeScanner scanner_;
    PanelDirectoryResolver resolver_;
    std::string home_;
};

}  // namespace wayrune
