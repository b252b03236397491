#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDMenuEntry.hpp"

namespace wayrune {

// The menu a button builds from its entries at a click: items are tagged 1, 2, 3, ... in
// menu order, separators take no tag, and a chosen tag runs only an action of the menu
// built last. A subtitle that is empty is dropped.
class HUDMenuModel {
public:
    struct Row {
        int tag = 0;  // 0 for a separator
        bool isSeparator = false;
        std::string title;
        std::optional<std::string> subtitle;  // never empty
        std::optional<std::string> symbolName;
        bool isEnabled = false;
        bool isDestructive = false;
    };

    // Replaces the menu and its actions with those of `entries`. Returns false, and keeps
    // the previous menu, when there are no entries (no menu is shown then).
    bool rebuild(std::vector<HUDMenuEntry> entries);

    const std::vector<Row>& rows() const { return rows_; }

    // Runs the action stored under `tag` in the menu built last, when it is an enabled
    // item. Returns whether an action ran.
    bool select(int tag) const;

private:
    std::vector<Row> rows_;
    std::map<int, std::function<void()>> actionClosures_;
    std::map<int, bool> enabled_;
};

}  // namespace wayrune
