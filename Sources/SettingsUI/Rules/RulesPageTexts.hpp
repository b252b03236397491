#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/RuleExportBundle.hpp"

// The fixed texts of the rules page, its sheets and its alert, each in the interface
// language at the moment of the call.
namespace wayrune::RulesPageTexts {

std::string title();
std::string subtitle();
std::string exportButton();
std::string importButton();
std::string resetButton();
std::string searchPlaceholder();
// The accessibility label of the filter segments.
std::string filterLabel();

// The empty list: with rules in the store but none matching, and with none at all.
struct EmptyState {
    std::string_view symbolName;
    std::string title;
    std::string description;
    bool operator==(const EmptyState&) const = default;
};
EmptyState emptyState(bool storeHasRules);

// The promotion sheet of a website rule.
struct PromotionSheet {
    std::string title;
    std::string explanation;  // names the rule's current value
    std::string fieldLabel;
    std::string placeholder;
    std::string folderLine;  // the rule's folder, home written "~"
    std::string cancel;
    std::string promote;
};
PromotionSheet promotionSheet(const MemoryRule& rule, const std::string& abbreviatedFolder);

// The import-strategy sheet.
struct ImportOption {
    ImportStrategy strategy = ImportStrategy::mergeKeepExisting;
    std::string text;
};
struct ImportSheet {
    std::string title;
    std::string prompt;
    std::string strategyLabel;  // the radio group's hidden label
    std::vector<ImportOption> options;
    std::string replaceAllWarning;  // shown only while `replaceAll` is chosen
    std::string cancel;
    std::string chooseFile;
};
ImportSheet importSheet();

// The reset confirmation.
struct ResetAlert {
    std::string title;
    std::string message;
    std::string cancel;
    std::string confirm;
};
ResetAlert resetAlert();

// "Wayrune-Rules-<UTC date, year-month-day>.json" for wall time `now`.
std::string exportFilename(double now);

}  // namespace wayrune::RulesPageTexts
