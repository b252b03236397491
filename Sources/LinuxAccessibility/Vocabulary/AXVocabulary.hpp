#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "LinuxAccessibility/Bus/AccessibleStates.hpp"

namespace wayrune {

// An Accessibility role and subrole in the names the dialog logic speaks ("AXButton",
// "AXWindow"/"AXDialog").
struct AXRoleName {
    std::string role;
    std::string subrole;
    bool operator==(const AXRoleName&) const = default;
};

// How the objects of the accessibility bus are presented in the Accessibility vocabulary
// the dialog logic was written for.
namespace AXVocabulary {

// The role of an object below the top level. `editableText` tells an editable combo box
// (a combo box with a text field) from a pop-up button.
AXRoleName role(std::string_view busRole, AccessibleStates states, bool editableText);
// The role of a top-level object (a direct child of an application): frames are standard
// windows, file choosers, dialogs and alerts are dialogs, fillers (GTK 4 draws its windows
// as fillers) are dialogs only when recognised as a file dialog, and plain windows
// (completion pop-ups, menus) have no subrole.
AXRoleName windowRole(std::string_view busRole, bool recognisedFileDialog);
// Whether the role lists items (tables, trees, lists).
bool isCollectionRole(std::string_view busRole);
// Whether the role is shown with a value rather than a title (labels and paragraphs).
bool isStaticTextRole(std::string_view busRole);
// Whether the role takes typed text.
bool isTextRole(std::string_view busRole);

// A control's label without the toolkit's mnemonic markers: GTK 4 names a button
// "_Save Save" (the mnemonic label, then the plain one), which becomes "Save". A text
// without such a doubled label comes back unchanged, but never longer than
// `maxLabelLength` bytes: any application names its objects as it likes, and a label is
// read for every control of every pass.
std::string cleanLabel(std::string_view label);
// Longer than any path a dialog shows.
inline constexpr std::size_t maxLabelLength = 4096;

// Offsets in `text` (UTF-8): the bus counts characters, the dialog logic UTF-16 units.
// Both clamp to the text's length; an offset inside a surrogate pair rounds down.
std::int64_t utf16Offset(std::string_view text, std::int64_t characters);
std::int64_t characterOffset(std::string_view text, std::int64_t utf16Units);

}  // namespace AXVocabulary

}  // namespace wayrune
