#pragma once

#include <string_view>

class QBoxLayout;
class QDialog;

namespace wayrune {

// The closing row of a sheet: Cancel rejects it, the confirming button (the default, so
// Return presses it) accepts it. Both texts are shown as plain button texts.
void addSheetButtons(QDialog& sheet, QBoxLayout& layout, std::string_view cancelText,
                     std::string_view confirmText);

}  // namespace wayrune
