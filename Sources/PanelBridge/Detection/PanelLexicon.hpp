#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune::PanelLexicon {

// The multilingual word lists of file-dialog recognition. Labels are stored lower-case
// and compared with normalised texts; identifiers are compared ignoring case.
extern const std::vector<std::string_view> filenameFieldIdentifiers;
extern const std::vector<std::string_view> tagsLabels;
extern const std::vector<std::string_view> filenameLabels;
extern const std::vector<std::string_view> genericNameLabels;
extern const std::vector<std::string_view> saveAccessoryLabels;
extern const std::vector<std::string_view> saveLabels;  // file-name then accessory labels
extern const std::vector<std::string_view> saveButtons;
extern const std::vector<std::string_view> openButtons;
extern const std::vector<std::string_view> cancelButtons;
extern const std::vector<std::string_view> saveTitles;
extern const std::vector<std::string_view> openTitles;
extern const std::vector<std::string_view> nonPathPopUpHints;
extern const std::vector<std::string_view> goToLabels;
extern const std::vector<std::string_view> auxiliaryDialogLabels;  // go-to then new-folder
extern const std::vector<std::string_view> goToButtons;

// Trimmed, lower-cased, and one each of the trailing "…:", "…", "...", ":", "："
// removed (in that order), so "Save As:" becomes "save as".
std::string normalize(std::string_view text);
// Whether any scalar lies in U+3000–U+9FFF, U+AC00–U+D7AF or U+F900–U+FAFF.
bool containsCJK(std::string_view text);
// A control's text against labels: equal; or containing a CJK label; or beginning with a
// non-CJK label followed by a space ("save to disk" matches "save", "saved" does not).
bool matches(std::string_view text, std::span<const std::string_view> labels);
// A window title against labels: containing a CJK label or a label with a space, or
// having a word (split at every non-letter) equal to the label.
bool titleMatches(std::string_view text, std::span<const std::string_view> labels);

}  // namespace wayrune::PanelLexicon
