#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// The toolkits whose own file dialogs are recognised.
enum class DialogToolkit { gtk3, gtk4, qt, chromium };

// The button words of the dialog logic's lexicon, so the recognisers decide Save and Open
// with the same multilingual lists the classifier uses.
struct DialogWords {
    std::function<bool(std::string_view)> isSaveButton;
    std::function<bool(std::string_view)> isOpenButton;
    std::function<bool(std::string_view)> isCancelButton;
};

// A toolkit file dialog found by its structure, with the objects that play the parts of
// the system dialog's controls. Objects not found are 0.
struct RecognisedDialog {
    DialogToolkit toolkit = DialogToolkit::gtk3;
    bool save = false;
    AtspiNode window = 0;
    AtspiNode nameField = 0;     // the file-name field of a Save dialog
    AtspiNode okButton = 0;      // the accept button
    AtspiNode cancelButton = 0;  // the button that dismisses the dialog
    AtspiNode sidebar = 0;       // the list of places beside the files
    AtspiNode pathBar = 0;       // GTK: the container of the path buttons
    AtspiNode lookIn = 0;        // Qt: the combo box named with the current folder

    // The identifier the object is presented with: the window's "save-panel" or
    // "open-panel", "OKButton", "CancelButton", "saveAsNameTextField", Qt's "Look in" as
    // the "where popup"; nothing otherwise. The dialog's other combo boxes (file types,
    // an application's encodings) are never its location.
    std::optional<std::string> identifierOf(AtspiNode node) const;
    // "sidebar" for the places list; nothing otherwise.
    std::optional<std::string> descriptionOf(AtspiNode node) const;
    bool operator==(const RecognisedDialog&) const = default;
};

namespace ToolkitDialogs {

// The system identifiers and the sidebar word the dialog logic keys on.
inline constexpr std::string_view savePanelIdentifier = "save-panel";
inline constexpr std::string_view openPanelIdentifier = "open-panel";
inline constexpr std::string_view okButtonIdentifier = "OKButton";
inline constexpr std::string_view cancelButtonIdentifier = "CancelButton";
inline constexpr std::string_view nameFieldIdentifier = "saveAsNameTextField";
inline constexpr std::string_view locationPopUpIdentifier = "where popup";
inline constexpr std::string_view sidebarDescription = "sidebar";

// The object attribute with which a file dialog may state its mode, "save" or "open",
// where its accept button's label does not tell: the application's own dialogs, read
// in-process, do; the bus gives none.
inline constexpr std::string_view acceptModeAttribute = "accept-mode";
inline constexpr std::string_view acceptModeSave = "save";
inline constexpr std::string_view acceptModeOpen = "open";

// Recognises a top-level object as a GTK 3 file chooser (Chromium's in-process one when
// the application is a Chromium), a GTK 4 file chooser or Qt's own file dialog; nothing
// for anything else. Reads a bounded part of the tree: shown objects only, without
// descending into lists, tables, menus and combo boxes.
std::optional<RecognisedDialog> recognise(AtspiSource& source, AtspiNode window,
                                          std::string_view applicationName,
                                          const DialogWords& words);

// The folder the dialog shows, rebuilt from its path bar (GTK) or read from its "Look in"
// combo box (Qt), and only when `isDirectory` confirms it: nothing rather than a guess,
// also while GTK's location entry hides the path bar. `home` helps place a path bar that
// starts at the home folder.
std::optional<std::string> currentFolder(AtspiSource& source, const RecognisedDialog& dialog,
                                         const std::function<bool(const std::string&)>& isDirectory,
                                         const std::string& home);

// "file://" and the percent-encoded absolute path.
std::string fileURL(std::string_view path);

}  // namespace ToolkitDialogs

}  // namespace wayrune
