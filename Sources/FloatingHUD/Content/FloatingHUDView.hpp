#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDMenuEntry.hpp"
#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/HUDState.hpp"

namespace wayrune {

// Builds the main bar's row from a `HUDState`: who the dialog is for, the folders one
// click away, the quick menus and the trailing controls. Everything is derived from the
// state at each call, in the interface language of that moment; nothing is kept. The
// status line is not part of the row (the preview bar shows it).
class FloatingHUDView {
public:
    using ActionSink = std::function<void(const HUDAction&)>;

    struct FolderStrip {
        std::vector<HUDPill> pills;  // undo, chat recognition, suggestion, in this order
        std::vector<HUDChip> chips;
    };
    struct TrailingControls {
        HUDMenuButtonDescription ruleMenu;
        HUDIconButtonDescription hideButton;
    };

    // File questions (home folder, readable folders) go to `probe`.
    explicit FloatingHUDView(const FileSystemProbe& probe = systemFileSystemProbe());

    HUDRowDescription mainRow(const HUDState& state) const;
    HUDContextIdentity contextIdentity(const HUDState& state) const;
    FolderStrip folderStrip(const HUDState& state) const;
    std::vector<HUDMenuButtonDescription> quickMenus(const HUDState& state) const;
    TrailingControls trailingControls(const HUDState& state) const;

    // The entries of a menu of the row, built when it opens; each item's action hands
    // its `HUDAction` to `sink`.
    std::vector<HUDMenuEntry> menuEntries(HUDMenuKind kind, const HUDState& state,
                                          const ActionSink& sink) const;
    std::vector<HUDMenuEntry> finderWindowEntries(const HUDState& state,
                                                  const ActionSink& sink) const;
    std::vector<HUDMenuEntry> favoriteEntries(const HUDState& state, const ActionSink& sink) const;
    std::vector<HUDMenuEntry> ruleActionEntries(const HUDState& state,
                                                const ActionSink& sink) const;

    // Derived values of the row.
    static std::string contextSymbol(const HUDState& state);
    static int chipLimit(const HUDState& state);  // 3 while a pill may be shown, else 4
    static double chipLabelWidth(std::size_t chipCount);
    static std::string promotionPrefix(const HUDState& state);
    bool isHighlightedMatch(const HUDState& state, const FolderCandidate& folder) const;

private:
    HUDChip chip(const HUDState& state, const FolderCandidate& folder, std::size_t position,
                 std::size_t chipCount, std::string id) const;
    HUDPill suggestionPill(const HUDState& state, const FolderCandidate& primary) const;

    const FileSystemProbe& probe_;
};

}  // namespace wayrune
