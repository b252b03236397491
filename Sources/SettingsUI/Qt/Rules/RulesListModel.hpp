#pragma once

#include <QAbstractListModel>

#include "SettingsUI/Rules/RulesPageModel.hpp"

namespace wayrune {

// The rules the page lists, as a Qt list model over the page model: one row per listed
// rule, rebuilt when the search, the filter or the store's rules change, and repainted
// when the selection changes. Rows are drawn by `RuleRowDelegate`, which asks for the
// rule of a row; only rows on screen are ever drawn.
class RulesListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The role that gives a row's rule position in the store's list.
    static constexpr int ruleIndexRole = Qt::UserRole + 1;

    explicit RulesListModel(RulesPageModel& page, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The title for the display and accessibility roles; the store position for
    // `ruleIndexRole`.
    QVariant data(const QModelIndex& index, int role) const override;

    // The rule of a listed row; null for a row that is not listed.
    const MemoryRule* ruleAt(int row) const;
    // The row of the rule with that identifier, or -1 when it is not listed.
    int rowOf(const Uuid& id) const;

    RulesPageModel& page() const { return page_; }

    // Rebuilds the rows from the page model.
    void reload();
    // Repaints every row (the selection moved).
    void repaintRows();

private:
    RulesPageModel& page_;
    std::vector<std::size_t> rows_;
};

}  // namespace wayrune
