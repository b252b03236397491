#include "WayruneCore/SymbolCatalog.hpp"

#include <algorithm>
#include <array>

namespace wayrune {
namespace {

// Keep sorted by symbol name: `find` searches it by halves. A test checks the order.
constexpr std::array catalog{
    SymbolCatalogEntry{"app.fill", "application-x-executable-symbolic", "\u25A3"},
    SymbolCatalogEntry{"arrow.clockwise", "view-refresh-symbolic", "\u21BB"},
    SymbolCatalogEntry{"arrow.down.circle", "folder-download-symbolic", "\u2B07"},
    SymbolCatalogEntry{"arrow.triangle.branch", "media-playlist-shuffle-symbolic", "\u2442"},
    SymbolCatalogEntry{"arrow.up.forward.square", "send-to-symbolic", "\u2197"},
    SymbolCatalogEntry{"arrow.uturn.backward", "edit-undo-symbolic", "\u21B6"},
    SymbolCatalogEntry{"bolt.fill", "thunderbolt-symbolic", "\u26A1"},
    SymbolCatalogEntry{"bubble.left.and.bubble.right.fill", "chat-message-new-symbolic", "\u2709"},
    SymbolCatalogEntry{"checkmark", "object-select-symbolic", "\u2713"},
    SymbolCatalogEntry{"checkmark.circle.fill", "emblem-ok-symbolic", "\u2714"},
    SymbolCatalogEntry{"checkmark.seal.fill", "emblem-default-symbolic", "\u2714"},
    SymbolCatalogEntry{"checkmark.shield", "security-high-symbolic", "\u26E8"},
    SymbolCatalogEntry{"cpu", "computer-symbolic", "\u25A6"},
    SymbolCatalogEntry{"crop", "edit-cut-symbolic", "\u2702"},
    SymbolCatalogEntry{"doc.on.doc", "edit-copy-symbolic", "\u29C9"},
    SymbolCatalogEntry{"doc.text.fill", "x-office-document-symbolic", "\u2630"},
    SymbolCatalogEntry{"ellipsis.circle", "view-more-horizontal-symbolic", "\u22EF"},
    SymbolCatalogEntry{"exclamationmark.bubble", "mail-send-symbolic", "\u2757"},
    SymbolCatalogEntry{"exclamationmark.circle.fill", "emblem-important-symbolic", "\u2757"},
    SymbolCatalogEntry{"exclamationmark.triangle", "dialog-warning-symbolic", "\u26A0"},
    SymbolCatalogEntry{"exclamationmark.triangle.fill", "dialog-warning-symbolic", "\u26A0"},
    SymbolCatalogEntry{"externaldrive.badge.exclamationmark", "drive-harddisk-symbolic", "\u26A0"},
    SymbolCatalogEntry{"eye.slash", "view-conceal-symbolic", "\u25CC"},
    SymbolCatalogEntry{"eye.slash.fill", "view-conceal-symbolic", "\u25CC"},
    SymbolCatalogEntry{"folder", "folder-symbolic", "\u25A1"},
    SymbolCatalogEntry{"folder.badge.gearshape", "folder-symbolic", "\u25A4"},
    SymbolCatalogEntry{"folder.badge.minus", "media-playback-pause-symbolic", "\u2212"},
    SymbolCatalogEntry{"folder.badge.plus", "folder-new-symbolic", "\u229E"},
    SymbolCatalogEntry{"folder.badge.questionmark", "dialog-question-symbolic", "?"},
    SymbolCatalogEntry{"folder.fill", "folder", "\u25A0"},  // tinted: a filled folder
    SymbolCatalogEntry{"gearshape", "emblem-system-symbolic", "\u2699"},
    SymbolCatalogEntry{"globe", "web-browser-symbolic", "\u25CE"},  // drawn: a compass here
    SymbolCatalogEntry{"hand.raised.shield.fill", "security-medium-symbolic", "\u26E8"},
    SymbolCatalogEntry{"hand.tap.fill", "input-touchpad-symbolic", "\u261D"},
    SymbolCatalogEntry{"info.circle.fill", "dialog-information-symbolic", "\u2139"},
    SymbolCatalogEntry{"link.badge.plus", "insert-link-symbolic", "\u221E"},
    SymbolCatalogEntry{"lock.shield", "security-high-symbolic", "\u26E8"},
    SymbolCatalogEntry{"lock.shield.fill", "security-high-symbolic", "\u26E8"},
    SymbolCatalogEntry{"lock.slash", "changes-allow-symbolic", "\u2298"},
    SymbolCatalogEntry{"macwindow", "system-file-manager-symbolic", "\u25AD"},
    SymbolCatalogEntry{"macwindow.on.rectangle", "window-new-symbolic", "\u29C9"},
    SymbolCatalogEntry{"magnifyingglass", "system-search-symbolic", "\u2315"},
    SymbolCatalogEntry{"minus.circle", "list-remove-symbolic", "\u2296"},
    SymbolCatalogEntry{"paintbrush.pointed.fill", "applications-graphics-symbolic", "\u270E"},
    SymbolCatalogEntry{"pause.circle.fill", "media-playback-pause-symbolic", "\u23F8"},
    SymbolCatalogEntry{"pin", "view-pin-symbolic", "\u2020"},
    SymbolCatalogEntry{"pin.fill", "view-pin-symbolic", "\u2020"},
    SymbolCatalogEntry{"pin.slash", "view-pin-symbolic", "\u2298"},
    SymbolCatalogEntry{"pin.slash.fill", "view-pin-symbolic", "\u2298"},
    SymbolCatalogEntry{"play.circle.fill", "media-playback-start-symbolic", "\u25B6"},
    SymbolCatalogEntry{"questionmark.circle", "dialog-question-symbolic", "\u2370"},
    SymbolCatalogEntry{"slider.horizontal.3", "preferences-system-symbolic", "\u2261"},
    SymbolCatalogEntry{"sparkles", "emoji-symbols-symbolic", "\u2726"},
    SymbolCatalogEntry{"square.and.arrow.down", "document-open-symbolic", "\u21A7"},
    SymbolCatalogEntry{"square.and.arrow.up", "document-send-symbolic", "\u21A5"},
    SymbolCatalogEntry{"star", "non-starred-symbolic", "\u2606"},
    SymbolCatalogEntry{"star.badge.plus", "bookmark-new-symbolic", "\u2606"},
    SymbolCatalogEntry{"star.fill", "starred-symbolic", "\u2605"},
    SymbolCatalogEntry{"star.leadinghalf.filled", "semi-starred-symbolic", "\u2BE8"},
    SymbolCatalogEntry{"text.viewfinder", "system-search-symbolic", "\u2315"},
    SymbolCatalogEntry{"trash", "user-trash-symbolic", "\u232B"},
    SymbolCatalogEntry{"xmark", "window-close-symbolic", "\u2715"},
    SymbolCatalogEntry{"xmark.circle.fill", "process-stop-symbolic", "\u2716"},
    SymbolCatalogEntry{"xmark.octagon.fill", "dialog-error-symbolic", "\u26D4"},
};

}  // namespace

std::span<const SymbolCatalogEntry> SymbolCatalog::entries() {
    return catalog;
}

const SymbolCatalogEntry* SymbolCatalog::find(std::string_view symbolName) {
    const auto it = std::lower_bound(catalog.begin(), catalog.end(), symbolName,
                                     [](const SymbolCatalogEntry& entry, std::string_view name) {
                                         return entry.symbolName < name;
                                     });
    return it != catalog.end() && it->symbolName == symbolName ? &*it : nullptr;
}

}  // namespace wayrune
