#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"

namespace wayrune {

// The Go-to-Folder sheet the toolkits' file dialogs do not have, kept by the driver: a
// sheet of the dialog holding the label "Go to the folder:", a text field with the focus
// and a "Go" button, so the jump drives GTK and Qt dialogs as it drives the system's.
// This is its state and presentation only; the driver opens it on ⇧⌘G, routes the keys
// and text meant for it here, and runs the toolkit's navigator on Go.
//
// Its elements have element boxes of their own, next to the system-wide element's.
class VirtualGoToSheet {
public:
    static constexpr std::uint64_t sheetBox = (std::uint64_t{1} << 62) + 1;
    static constexpr std::uint64_t labelBox = sheetBox + 1;
    static constexpr std::uint64_t fieldBox = sheetBox + 2;
    static constexpr std::uint64_t goButtonBox = sheetBox + 3;
    static constexpr std::string_view labelText = "Go to the folder:";
    static constexpr std::string_view goButtonTitle = "Go";

    static bool isVirtual(std::uint64_t box) { return box >= sheetBox && box <= goButtonBox; }

    bool isOpen() const { return window_ != 0; }
    // The dialog window it belongs to and its process; 0 while closed.
    AtspiNode window() const { return window_; }
    std::int32_t pid() const { return pid_; }

    void open(AtspiNode window, std::int32_t pid);
    void close();

    // The field's text and selection (UTF-16 units, as the Accessibility API counts).
    const std::string& text() const { return text_; }
    std::int64_t selectionLocation() const { return selectionLocation_; }
    std::int64_t selectionLength() const { return selectionLength_; }

    // Replaces the whole text; the caret goes to its end.
    void setText(std::string text);
    // Selects a range, clamped to the text.
    void select(std::int64_t location, std::int64_t length);
    void selectAll();
    // Typed text: replaces the selection, the caret after it.
    void insert(const std::string& typed);
    // Delete (backspace): the selection, else the character before the caret.
    void deleteBackward();

    // The element's record; the empty record (no role) for an element of a closed sheet.
    AtspiAXAttributes attributes(std::uint64_t box) const;
    std::vector<std::uint64_t> children(std::uint64_t box) const;
    // The sheet's parent is the dialog window, the others' the sheet; 0 while closed.
    std::uint64_t parent(std::uint64_t box) const;

private:
    std::int64_t length() const;

    AtspiNode window_ = 0;
    std::int32_t pid_ = 0;
    std::string text_;
    std::int64_t selectionLocation_ = 0;
    std::int64_t selectionLength_ = 0;
};

}  // namespace wayrune
