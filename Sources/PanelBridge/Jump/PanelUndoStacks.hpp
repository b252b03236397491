#pragma once

#include <map>
#include <optional>
#include <vector>

#include "WayruneCore/UndoEntry.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// For each dialog, the jumps that can still be taken back, newest last. A dialog without
// entries has no key in `stacks`. A value used on the main thread; stacks have no limit.
struct PanelUndoStacks {
    std::map<Uuid, std::vector<UndoEntry>> stacks;

    void push(UndoEntry entry);
    std::optional<UndoEntry> top(const Uuid& panelID) const;
    // Removes and returns the newest entry; the dialog's key goes with its last entry.
    std::optional<UndoEntry> pop(const Uuid& panelID);
    void remove(const Uuid& panelID) { stacks.erase(panelID); }

    bool operator==(const PanelUndoStacks&) const = default;
};

}  // namespace wayrune
