#include "SettingsUI/Qt/Rules/RulesListModel.hpp"

#include "SettingsUI/Rules/RuleTitle.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

RulesListModel::RulesListModel(RulesPageModel& page, QObject* parent)
    : QAbstractListModel(parent), page_(page), rows_(page.filteredRuleIndices()) {}

int RulesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RulesListModel::data(const QModelIndex& index, int role) const {
    const MemoryRule* rule = ruleAt(index.row());
    if (!index.isValid() || rule == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(friendlyRuleTitle(*rule, page_.applications()));
        case Qt::AccessibleDescriptionRole:
            // The row draws its folder below the title; a screen reader says it after.
            return QString::fromStdString(page_.row(*rule).folderText);
        case ruleIndexRole:
            return static_cast<qulonglong>(rows_[static_cast<std::size_t>(index.row())]);
        default:
            return {};
    }
}

const MemoryRule* RulesListModel::ruleAt(int row) const {
    const auto& rules = page_.store().rules.get();
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return nullptr;
    }
    const std::size_t position = rows_[static_cast<std::size_t>(row)];
    return position < rules.size() ? &rules[position] : nullptr;
}

int RulesListModel::rowOf(const Uuid& id) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (const MemoryRule* rule = ruleAt(row); rule != nullptr && rule->id == id) {
            return row;
        }
    }
    return -1;
}

void RulesListModel::reload() {
    beginResetModel();
    rows_ = page_.filteredRuleIndices();
    endResetModel();
}

void RulesListModel::repaintRows() {
    if (!rows_.empty()) {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

}  // namespace wayrune
