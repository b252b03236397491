#include "FloatingHUD/Content/HUDMenuModel.hpp"

namespace wayrune {

bool HUDMenuModel::rebuild(std::vector<HUDMenuEntry> entries) {
    if (entries.empty()) {
        return false;
    }
    rows_.clear();
    actionClosures_.clear();
    enabled_.clear();
    int nextTag = 1;
    for (auto& entry : entries) {
        auto* item = std::get_if<HUDMenuEntry::Item>(&entry.kind);
        if (!item) {
            Row separator;
            separator.isSeparator = true;
            rows_.push_back(std::move(separator));
            continue;
        }
        Row row;
        row.tag = nextTag;
        row.title = item->title;
        row.symbolName = item->symbolName;
        row.isEnabled = item->isEnabled;
        row.isDestructive = item->isDestructive;
        if (item->subtitle && !item->subtitle->empty()) {
            row.subtitle = item->subtitle;
        }
        rows_.push_back(std::move(row));
        actionClosures_[nextTag] = std::move(item->action);
        enabled_[nextTag] = item->isEnabled;
        ++nextTag;
    }
    return true;
}

bool HUDMenuModel::select(int tag) const {
    const auto action = actionClosures_.find(tag);
    if (action == actionClosures_.end() || !action->second || !enabled_.at(tag)) {
        return false;
    }
    auto run = action->second;  // the action may rebuild this menu
    run();
    return true;
}

}  // namespace wayrune
