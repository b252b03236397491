#include "WayruneApp/Qt/Accessibility/QtAccessibleVocabulary.hpp"

#include <algorithm>

namespace wayrune::QtAccessibleVocabulary {

std::string roleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Application:
            return "application";
        case QAccessible::Window:
            return "frame";
        case QAccessible::Dialog:
            return "dialog";
        case QAccessible::AlertMessage:
            return "alert";
        case QAccessible::Border:
            return "frame";
        case QAccessible::Client:
            return "filler";
        case QAccessible::Pane:
            return "panel";
        case QAccessible::Grouping:
            return "panel";
        case QAccessible::Splitter:
            return "split pane";
        case QAccessible::LayeredPane:
            return "layered pane";
        case QAccessible::StaticText:
            return "label";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::Button:
            return "push button";
        case QAccessible::ButtonMenu:
            return "push button";
        case QAccessible::ButtonDropDown:
            return "push button";
        case QAccessible::CheckBox:
            return "check box";
        case QAccessible::RadioButton:
            return "radio button";
        case QAccessible::ComboBox:
            return "combo box";
        case QAccessible::List:
            return "list";
        case QAccessible::ListItem:
            return "list item";
        case QAccessible::Tree:
            return "tree";
        case QAccessible::TreeItem:
            return "tree item";
        case QAccessible::Table:
            return "table";
        case QAccessible::Row:
            return "table row";
        case QAccessible::Cell:
            return "table cell";
        case QAccessible::ColumnHeader:
            return "table column header";
        case QAccessible::RowHeader:
            return "table row header";
        case QAccessible::MenuBar:
            return "menu bar";
        case QAccessible::PopupMenu:
            return "menu";
        case QAccessible::MenuItem:
            return "menu item";
        case QAccessible::ToolBar:
            return "tool bar";
        case QAccessible::StatusBar:
            return "status bar";
        case QAccessible::ScrollBar:
            return "scroll bar";
        case QAccessible::Separator:
            return "separator";
        case QAccessible::PageTab:
            return "page tab";
        case QAccessible::PageTabList:
            return "page tab list";
        case QAccessible::ProgressBar:
            return "progress bar";
        case QAccessible::Slider:
            return "slider";
        case QAccessible::SpinBox:
            return "spin button";
        case QAccessible::Graphic:
            return "image";
        case QAccessible::Link:
            return "link";
        case QAccessible::Heading:
            return "heading";
        case QAccessible::Paragraph:
            return "paragraph";
        case QAccessible::Document:
            return "document frame";
        case QAccessible::WebDocument:
            return "document web";
        case QAccessible::ToolTip:
            return "tool tip";
        case QAccessible::Section:
            return "section";
        case QAccessible::Form:
            return "form";
        case QAccessible::Notification:
            return "notification";
        default:
            return "unknown";
    }
}

AccessibleStates states(const QAccessible::State& state) {
    AccessibleStates result;
    const auto set = [&result](bool present, AccessibleState bit) {
        if (present)
            result.add(bit);
    };
    set(!state.invisible, AccessibleState::showing);
    set(!state.invisible, AccessibleState::visible);
    set(!state.disabled, AccessibleState::enabled);
    set(!state.disabled, AccessibleState::sensitive);
    set(state.active, AccessibleState::active);
    set(state.checked, AccessibleState::checked);
    set(state.editable, AccessibleState::editable);
    set(state.expanded, AccessibleState::expanded);
    set(state.focusable, AccessibleState::focusable);
    set(state.focused, AccessibleState::focused);
    set(state.modal, AccessibleState::modal);
    set(state.multiLine, AccessibleState::multiLine);
    set(state.editable && !state.multiLine, AccessibleState::singleLine);
    set(state.pressed, AccessibleState::pressed);
    set(state.selected, AccessibleState::selected);
    set(state.defaultButton, AccessibleState::isDefault);
    return result;
}

std::int64_t characterOffset(const QString& text, int utf16Offset) {
    const auto end = std::clamp<qsizetype>(utf16Offset, 0, text.size());
    std::int64_t characters = 0;
    for (qsizetype i = 0; i < end; ++i) {
        // The low half of a surrogate pair belongs to the character its high half began.
        if (!text.at(i).isLowSurrogate())
            ++characters;
    }
    return characters;
}

int utf16Offset(const QString& text, std::int64_t characterOffset) {
    std::int64_t characters = 0;
    qsizetype i = 0;
    while (i < text.size() && characters < characterOffset) {
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        ++characters;
    }
    return static_cast<int>(i);
}

}  // namespace wayrune::QtAccessibleVocabulary
