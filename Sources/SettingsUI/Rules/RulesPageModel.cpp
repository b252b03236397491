#include "SettingsUI/Rules/RulesPageModel.hpp"

#include "SettingsUI/Theme/SettingsFormatters.hpp"

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

RulesPageModel::RulesPageModel(SettingsPageContext context, RuleApplicationResolver& applications,
                               const FileSystemProbe& probe)
    : context_(context), applications_(applications), probe_(probe) {
    rulesSubscription_ = context_.store.rules.subscribe([this](const std::vector<MemoryRule>&) {
        ++rulesGeneration_;
        isFilteredCurrent_ = false;
    });
}

void RulesPageModel::invalidate() {
    isFilteredCurrent_ = false;
    changed.emit();
}

// ---- Search and filter ----

void RulesPageModel::setSearchQuery(std::string text) {
    searchQuery_ = std::move(text);
    invalidate();
}

void RulesPageModel::setFilter(RuleFilter filter) {
    filter_ = filter;
    invalidate();
}

const RuleSearchIndex& RulesPageModel::searchIndex() const {
    const AppLanguage language = WayruneL10n::shared().effectiveLanguage();
    if (!index_ || indexedGeneration_ != rulesGeneration_ || indexedLanguage_ != language) {
        const auto& rules = store().rules.get();
        std::string prefix = RuleSearchIndex::currentGroupLabelPrefix();
        const auto& prepared = store().rulesSearchIndex();
        std::shared_ptr<const RuleSearchIndex> replaced = std::move(index_);
        if (prepared && prepared->size() == rules.size() &&
            prepared->groupLabelPrefix() == prefix) {
            index_ = prepared;
        } else {
            index_ = std::make_shared<const RuleSearchIndex>(rules, std::move(prefix));
        }
        store().releaseOffMainThread(std::move(replaced));
        indexedGeneration_ = rulesGeneration_;
        indexedLanguage_ = language;
        isFilteredCurrent_ = false;
    }
    return *index_;
}

const std::vector<std::size_t>& RulesPageModel::filteredRuleIndices() const {
    const RuleSearchIndex& index = searchIndex();
    if (isFilteredCurrent_) {
        return filtered_;
    }
    std::string query = RuleSearchIndex::normalizedQuery(searchQuery_);
    // The previous result stays meaningful only for the same list of rules.
    const bool onWorker = store().worker() != nullptr && index.size() >= searchOnWorkerFrom &&
                          filteredGeneration_ == rulesGeneration_ &&
                          !RuleSearchIndex::needsRules(query);
    if (onWorker) {
        startWorkerSearch(std::move(query));
        return filtered_;
    }
    filtered_ = index.matches(store().rules.get(), query, filter_);
    filteredGeneration_ = rulesGeneration_;
    isFilteredCurrent_ = true;
    return filtered_;
}

void RulesPageModel::startWorkerSearch(std::string normalizedQuery) const {
    wantedQuery_ = std::move(normalizedQuery);
    wantedFilter_ = filter_;
    if (!searching_) {
        searching_ = true;
        store().start(searchOnWorker(lifetime_, *store().worker(), store().mainLoop()));
    }
}

Task<void> RulesPageModel::searchOnWorker(std::weak_ptr<bool> alive, WorkerExecutor& worker,
                                          MainLoop& loop) const {
    for (;;) {
        // The task starts on the loop's next turn, and resumes there after each search.
        if (alive.expired()) {
            co_return;
        }
        const std::uint64_t generation = rulesGeneration_;
        const std::shared_ptr<const RuleSearchIndex> index = index_;
        const std::string query = wantedQuery_;
        const RuleFilter filter = wantedFilter_;
        auto job = [index, query, filter] { return index->matches(query, filter); };
        std::vector<std::size_t> found = co_await worker.run(loop, job);
        if (alive.expired()) {
            co_return;
        }
        // Listed on the spot meanwhile (a new list of rules): nothing left to answer.
        if (isFilteredCurrent_ || generation != rulesGeneration_) {
            searching_ = false;
            co_return;
        }
        if (index == index_ && query == RuleSearchIndex::normalizedQuery(searchQuery_) &&
            filter == filter_) {
            searching_ = false;
            filtered_ = std::move(found);
            filteredGeneration_ = generation;
            isFilteredCurrent_ = true;
            changed.emit();
            co_return;
        }
        // Typed on while it searched: the newest text next.
        searchIndex();
        wantedQuery_ = RuleSearchIndex::normalizedQuery(searchQuery_);
        wantedFilter_ = filter_;
    }
}

std::vector<MemoryRule> RulesPageModel::filteredRules() const {
    const auto& rules = store().rules.get();
    std::vector<MemoryRule> listed;
    for (std::size_t index : filteredRuleIndices()) {
        listed.push_back(rules[index]);
    }
    return listed;
}

std::optional<MemoryRule> RulesPageModel::selectedRule() const {
    const std::optional<Uuid>& selected = store().selectedRuleID.get();
    if (!selected) {
        return std::nullopt;
    }
    const auto& rules = store().rules.get();
    for (std::size_t index : filteredRuleIndices()) {
        if (rules[index].id == *selected) {
            return rules[index];
        }
    }
    return std::nullopt;
}

bool RulesPageModel::isSelected(const MemoryRule& rule) const {
    const std::optional<Uuid>& selected = store().selectedRuleID.get();
    return selected && *selected == rule.id;
}

std::optional<RulesPageTexts::EmptyState> RulesPageModel::emptyState() const {
    if (!filteredRuleIndices().empty()) {
        return std::nullopt;
    }
    return RulesPageTexts::emptyState(!store().rules->empty());
}

// ---- Rows ----

RuleRowDescription RulesPageModel::row(const MemoryRule& rule) const {
    return describeRuleRow(rule, applications_, probe_, store().clock().now());
}

void RulesPageModel::select(const MemoryRule& rule) {
    store().selectedRuleID = rule.id;
}

void RulesPageModel::perform(RuleRowAction action, const MemoryRule& rule) {
    switch (action) {
        case RuleRowAction::togglePin:
            store().start(store().togglePin(rule));
            return;
        case RuleRowAction::promote:
            prefixInput_ = rule.contextKey.value + "/";
            promotingRule_ = rule;
            changed.emit();
            return;
        case RuleRowAction::reveal:
            reveal(rule);
            return;
        case RuleRowAction::remove:
            // Cleared before the store is asked, so the inspector never shows a rule on
            // its way out.
            if (isSelected(rule)) {
                store().selectedRuleID = std::nullopt;
            }
            store().start(store().deleteRule(rule.id));
            return;
    }
}

void RulesPageModel::doubleClick(const MemoryRule& rule) {
    select(rule);
    if (PathUtilities::isDirectoryAvailable(rule.folderPath, probe_)) {
        reveal(rule);
    }
}

void RulesPageModel::reveal(const MemoryRule& rule) {
    context_.desktop.openFolder(rule.folderPath);
}

// ---- Inspector ----

std::optional<RuleInspectorDescription> RulesPageModel::inspector() const {
    const std::optional<MemoryRule> rule = selectedRule();
    if (!rule) {
        return std::nullopt;
    }
    return describeRuleInspector(*rule, applications_, probe_);
}

void RulesPageModel::perform(RuleInspectorAction action, const MemoryRule& rule) {
    switch (action) {
        case RuleInspectorAction::copyPath:
            copyPath(rule);
            return;
        case RuleInspectorAction::reveal:
            reveal(rule);
            return;
        case RuleInspectorAction::togglePin:
            store().start(store().togglePin(rule));
            return;
    }
}

void RulesPageModel::copyPath(const MemoryRule& rule) {
    context_.clipboard.setText(rule.folderPath);
    std::string shown = PathUtilities::abbreviatingHome(rule.folderPath, probe_);
    if (shown.empty()) {
        shown = rule.folderPath;
    }
    store().showBanner(StatusBanner::Style::info, L10n("Copied path: ", "已复制路径：") + shown);
}

// ---- Promotion sheet ----

void RulesPageModel::setPrefixInput(std::string text) {
    prefixInput_ = std::move(text);
    changed.emit();
}

std::optional<RulesPageTexts::PromotionSheet> RulesPageModel::promotionSheet() const {
    if (!promotingRule_) {
        return std::nullopt;
    }
    std::string folder = PathUtilities::abbreviatingHome(promotingRule_->folderPath, probe_);
    return RulesPageTexts::promotionSheet(*promotingRule_,
                                          folder.empty() ? promotingRule_->folderPath : folder);
}

void RulesPageModel::cancelPromotion() {
    promotingRule_.reset();
    changed.emit();
}

void RulesPageModel::confirmPromotion() {
    if (!promotingRule_) {
        return;
    }
    MemoryRule rule = std::move(*promotingRule_);
    std::string prefix = prefixInput_;
    promotingRule_.reset();
    changed.emit();
    store().start(store().promoteToPathPrefix(std::move(rule), std::move(prefix)));
}

// ---- Toolbar ----

void RulesPageModel::exportJSON() {
    store().start(handleExportJSON(context_));
}

void RulesPageModel::openImportSheet() {
    showingImportSheet_ = true;
    changed.emit();
}

void RulesPageModel::setSelectedImportStrategy(ImportStrategy strategy) {
    selectedImportStrategy_ = strategy;
    changed.emit();
}

void RulesPageModel::cancelImport() {
    showingImportSheet_ = false;
    changed.emit();
}

void RulesPageModel::chooseImportFile() {
    const ImportStrategy strategy = selectedImportStrategy_;
    showingImportSheet_ = false;
    changed.emit();
    store().start(handleImportJSON(context_, strategy));
}

void RulesPageModel::requestReset() {
    showingResetConfirm_ = true;
    changed.emit();
}

void RulesPageModel::cancelReset() {
    showingResetConfirm_ = false;
    changed.emit();
}

std::optional<std::string> RulesPageModel::importProgressText() const {
    const auto& progress = context_.store.importProgress.get();
    if (!progress) {
        return std::nullopt;
    }
    const std::string count = SettingsFormatters::count(*progress);
    return L10n("Importing… " + count + " records read", "正在导入… 已读取 " + count + " 条记录");
}

void RulesPageModel::stopImport() {
    context_.store.cancelImport();
}

void RulesPageModel::confirmReset() {
    showingResetConfirm_ = false;
    changed.emit();
    store().start(store().resetAllData());
}

Task<void> RulesPageModel::handleExportJSON(SettingsPageContext context) {
    SettingsStore& store = context.store;
    std::optional<std::string> backup;
    std::exception_ptr failure;
    try {
        backup = co_await store.exportRulesJSON();
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<std::string> written;
    if (!failure && backup) {
        try {
            written = context.fileDialogs.saveJSONData(
                *backup, RulesPageTexts::exportFilename(store.clock().now()));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        store.showBanner(StatusBanner::Style::error, L10n("Export failed: ", "导出失败：") +
                                                         SettingsStore::formatError(failure));
    } else if (written) {
        const std::string name = std::filesystem::path(*written).filename().string();
        store.showBanner(StatusBanner::Style::success, L10n("Exported to ", "已导出至 ") + name);
    }
}

Task<void> RulesPageModel::handleImportJSON(SettingsPageContext context, ImportStrategy strategy) {
    SettingsStore& store = context.store;
    std::exception_ptr failure;
    std::optional<FileStore::OpenedFile> file;
    try {
        file = context.fileDialogs.openJSONFile();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && file) {
        try {
            co_await store.importRules(std::move(*file), strategy);
        } catch (const CancelledError&) {
            co_return;  // the store said so in its banner
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        store.showBanner(StatusBanner::Style::error, L10n("Import failed: ", "导入失败：") +
                                                         SettingsStore::formatError(failure));
    }
}

}  // namespace wayrune
