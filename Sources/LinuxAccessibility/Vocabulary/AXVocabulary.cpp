#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"

#include <array>
#include <utility>

#include "WayruneCore/Unicode.hpp"

namespace wayrune::AXVocabulary {

namespace {

// The roles that map one to one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> plainRoles{{
    {"push button", "AXButton"},
    {"toggle button", "AXButton"},
    {"button", "AXButton"},
    {"label", "AXStaticText"},
    {"static", "AXStaticText"},
    {"paragraph", "AXStaticText"},
    {"caption", "AXStaticText"},
    {"heading", "AXHeading"},
    {"table", "AXTable"},
    {"tree table", "AXTable"},
    {"tree", "AXOutline"},
    {"list", "AXList"},
    {"list box", "AXList"},
    {"table row", "AXRow"},
    {"table cell", "AXCell"},
    {"list item", "AXCell"},
    {"tool bar", "AXToolbar"},
    {"menu bar", "AXMenuBar"},
    {"menu", "AXMenu"},
    {"menu item", "AXMenuItem"},
    {"check menu item", "AXMenuItem"},
    {"radio menu item", "AXMenuItem"},
    {"page tab list", "AXTabGroup"},
    {"document web", "AXWebArea"},
    {"split pane", "AXSplitGroup"},
    {"scroll pane", "AXScrollArea"},
    {"check box", "AXCheckBox"},
    {"radio button", "AXRadioButton"},
    {"separator", "AXSplitter"},
    {"image", "AXImage"},
}};

}  // namespace

AXRoleName role(std::string_view busRole, AccessibleStates states, bool editableText) {
    if (busRole == "text" || busRole == "entry") {
        return {states.has(AccessibleState::multiLine) ? "AXTextArea" : "AXTextField", ""};
    }
    if (busRole == "password text")
        return {"AXTextField", "AXSecureTextField"};
    if (busRole == "combo box") {
        const bool editable = editableText || states.has(AccessibleState::editable);
        return {editable ? "AXComboBox" : "AXPopUpButton", ""};
    }
    for (const auto& [bus, ax] : plainRoles) {
        if (bus == busRole)
            return {std::string(ax), ""};
    }
    return {"AXGroup", ""};
}

AXRoleName windowRole(std::string_view busRole, bool recognisedFileDialog) {
    if (busRole == "file chooser" || busRole == "dialog" || busRole == "alert")
        return {"AXWindow", "AXDialog"};
    if (busRole == "window")
        return {"AXWindow", ""};
    if (busRole == "filler" && recognisedFileDialog)
        return {"AXWindow", "AXDialog"};
    return {"AXWindow", "AXStandardWindow"};
}

bool isCollectionRole(std::string_view busRole) {
    return busRole == "table" || busRole == "tree table" || busRole == "tree" ||
           busRole == "list" || busRole == "list box";
}

bool isStaticTextRole(std::string_view busRole) {
    return busRole == "label" || busRole == "static" || busRole == "paragraph" ||
           busRole == "caption";
}

bool isTextRole(std::string_view busRole) {
    return busRole == "text" || busRole == "entry" || busRole == "password text";
}

std::string cleanLabel(std::string_view label) {
    if (label.size() > maxLabelLength) {
        // Cut on a character's first byte, so what is left stays whole UTF-8.
        std::size_t end = maxLabelLength;
        while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
            --end;
        label = label.substr(0, end);
    }
    if (label.find('_') == std::string_view::npos)
        return std::string(label);
    // "_Save Save": a first half with mnemonics whose plain form is the second half. The
    // plain form of the text so far is built once, left to right; at each space it is the
    // plain form of the first half. Its length minus that of the rest grows with every
    // space, so at most one space can split the label, and only there are they compared.
    std::string plain;
    plain.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == ' ') {
            const auto rest = label.size() - i - 1;
            if (plain.size() > rest)
                break;
            const bool hadMnemonic = plain.size() < i;
            if (plain.size() == rest && hadMnemonic && label.substr(i + 1) == plain)
                return plain;
        } else if (c == '_') {
            // "__" stands for one underscore; a single one marks the next letter.
            if (i + 1 < label.size() && label[i + 1] == '_') {
                plain.push_back('_');
                ++i;
            }
            continue;
        }
        plain.push_back(c);
    }
    return std::string(label);
}

std::int64_t utf16Offset(std::string_view text, std::int64_t characters) {
    if (characters <= 0)
        return 0;
    std::int64_t units = 0;
    std::int64_t counted = 0;
    for (const auto scalar : unicode::toUTF32(text)) {
        if (counted == characters)
            break;
        units += scalar >= 0x10000 ? 2 : 1;
        ++counted;
    }
    return units;
}

std::int64_t characterOffset(std::string_view text, std::int64_t utf16Units) {
    if (utf16Units <= 0)
        return 0;
    std::int64_t units = 0;
    std::int64_t characters = 0;
    for (const auto scalar : unicode::toUTF32(text)) {
        const std::int64_t width = scalar >= 0x10000 ? 2 : 1;
        if (units + width > utf16Units)
            break;
        units += width;
        ++characters;
    }
    return characters;
}

}  // namespace wayrune::AXVocabulary
