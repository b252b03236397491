#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Root/SettingsPageContext.hpp"
#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "SettingsUI/Rules/RuleFilter.hpp"
#include "SettingsUI/Rules/RuleInspectorDescription.hpp"
#include "SettingsUI/Rules/RuleRowDescription.hpp"
#include "SettingsUI/Rules/RuleSearchIndex.hpp"
#include "SettingsUI/Rules/RulesPageTexts.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/RuleExportBundle.hpp"

namespace wayrune {

// The rules page: the store's remembered rules, searched and filtered, the selection, the
// row, inspector and toolbar actions, and the promotion sheet, the import sheet and the
// reset alert. It keeps only the page's own state (search text, filter, sheets), which
// lives as long as the page; the rules, the selection and every change belong to the
// store. The view draws it and forwards the user's input. Main thread only; the context
// and the resolver must outlive it.
class RulesPageModel {
public:
    RulesPageModel(SettingsPageContext context, RuleApplicationResolver& applications,
                   const FileSystemProbe& probe = systemFileSystemProbe());
    RulesPageModel(const RulesPageModel&) = delete;
    RulesPageModel& operator=(const RulesPageModel&) = delete;

    SettingsStore& store() const { return context_.store; }
    RuleApplicationResolver& applications() const { return applications_; }

    // Fires after every change of the page's own state. Changes of the store's rules or
    // selection come through the store's own `changed`.
    Signal<> changed;

    // ---- Search and filter ----
    const std::string& searchQuery() const { return searchQuery_; }
    void setSearchQuery(std::string text);
    // The clear button shows while the raw search text is not empty, blanks included.
    bool showsClearButton() const { return !searchQuery_.empty(); }
    void clearSearch() { setSearchQuery({}); }
    RuleFilter filter() const { return filter_; }
    void setFilter(RuleFilter filter);

    // Searching a list this long takes a frame or more: from then on a change of the
    // search text or filter is searched on the store's worker, one search at a time, and
    // the list keeps showing the previous result until the new one is there (`changed`
    // fires then). A new list of rules is listed on the spot.
    static constexpr std::size_t searchOnWorkerFrom = 100'000;

    // The positions in the store's `rules`, in its order, of the rules the list shows.
    const std::vector<std::size_t>& filteredRuleIndices() const;
    // Whether the list shows an earlier result while the worker searches.
    bool isSearching() const { return searching_; }
    // The index the list is searched with: the store's own when it prepared one for its
    // rules in the current language, else one built here.
    const RuleSearchIndex& searchIndex() const;
    std::vector<MemoryRule> filteredRules() const;
    // The selected rule while it is listed; nothing when none is selected or the search
    // or filter hides it (it stays selected and comes back when it matches again).
    std::optional<MemoryRule> selectedRule() const;
    bool isSelected(const MemoryRule& rule) const;
    // What the list area shows when it lists nothing: "No Path Rules Yet" when the store
    // holds no rule at all, whatever the search, else "No Matching Rules". Nothing while
    // rules are listed.
    std::optional<RulesPageTexts::EmptyState> emptyState() const;

    // ---- Rows ----
    RuleRowDescription row(const MemoryRule& rule) const;
    void select(const MemoryRule& rule);
    void perform(RuleRowAction action, const MemoryRule& rule);
    // Selects, then reveals an available folder.
    void doubleClick(const MemoryRule& rule);

    // ---- Inspector ----
    std::optional<RuleInspectorDescription> inspector() const;
    void perform(RuleInspectorAction action, const MemoryRule& rule);

    // ---- Promotion sheet: shown while `promotingRule` is set ----
    const std::optional<MemoryRule>& promotingRule() const { return promotingRule_; }
    const std::string& prefixInput() const { return prefixInput_; }
    void setPrefixInput(std::string text);
    std::optional<RulesPageTexts::PromotionSheet> promotionSheet() const;
    // Escape, Cancel or any other way of closing: closes the sheet, nothing else.
    void cancelPromotion();
    // Return or Promote: closes the sheet, then hands the text unchanged to the store,
    // which validates it and reports in its banner.
    void confirmPromotion();

    // ---- Toolbar: export, import sheet, reset alert ----
    void exportJSON();
    bool showingImportSheet() const { return showingImportSheet_; }
    void openImportSheet();
    ImportStrategy selectedImportStrategy() const { return selectedImportStrategy_; }
    void setSelectedImportStrategy(ImportStrategy strategy);
    // Closes the sheet; the chosen strategy stays for the next opening.
    void cancelImport();
    // Closes the sheet and imports a file the user picks, with the chosen strategy.
    void chooseImportFile();
    // While a backup is imported: "Importing… 12,345 records read", the count following
    // the store; nothing otherwise.
    std::optional<std::string> importProgressText() const;
    // Stops the running import; the store stays as it was.
    void stopImport();
    bool showingResetConfirm() const { return showingResetConfirm_; }
    void requestReset();
    void cancelReset();
    // Closes the alert and asks the store to reset everything.
    void confirmReset();

    // The export: builds the backup, offers to save it, and reports "Exported to <file>".
    // Builds no panel when the store refuses or fails; a cancelled panel shows nothing.
    static Task<void> handleExportJSON(SettingsPageContext context);
    // The import: the chosen file with `strategy`; a cancelled panel shows nothing, a
    // failure "Import failed: " and the error over any banner of the store.
    static Task<void> handleImportJSON(SettingsPageContext context, ImportStrategy strategy);

private:
    void reveal(const MemoryRule& rule);
    void copyPath(const MemoryRule& rule);
    void invalidate();

    SettingsPageContext context_;
    RuleApplicationResolver& applications_;
    const FileSystemProbe& probe_;

    std::string searchQuery_;
    RuleFilter filter_ = RuleFilter::all;
    std::optional<MemoryRule> promotingRule_;
    std::string prefixInput_;
    bool showingImportSheet_ = false;
    ImportStrategy selectedImportStrategy_ = ImportStrategy::mergeKeepExisting;
    bool showingResetConfirm_ = false;

    // The search index follows the store's rules and the interface language (group chats'
    // labels are translated); the list is recomputed when the query or filter changes.
    mutable std::shared_ptr<const RuleSearchIndex> index_;
    mutable std::uint64_t indexedGeneration_ = 0;
    mutable AppLanguage indexedLanguage_ = AppLanguage::system;
    // What the list shows, the list of rules it was found in, and whether it answers the
    // current search text and filter.
    mutable std::vector<std::size_t> filtered_;
    mutable std::uint64_t filteredGeneration_ = 0;
    mutable bool isFilteredCurrent_ = false;
    // The search running on the worker, if any, and what it is to answer when it ends.
    void startWorkerSearch(std::string normalizedQuery) const;
    Task<void> searchOnWorker(std::weak_ptr<bool> alive, WorkerExecutor& worker,
                              MainLoop& loop) const;
    mutable bool searching_ = false;
    mutable std::string wantedQuery_;
    mutable RuleFilter wantedFilter_ = RuleFilter::all;
    // Held by the running search, which ends without effect once the page is gone.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
    std::uint64_t rulesGeneration_ = 1;
    Subscription rulesSubscription_;
};

}  // namespace wayrune
