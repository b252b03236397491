#include "PanelBridge/Jump/PanelUndoStacks.hpp"

#include <utility>

namespace wayrune {

void PanelUndoStacks::push(UndoEntry entry) {
    const Uuid id = entry.panelID;
    stacks[id].push_back(std::move(entry));
}

std::optional<UndoEntry> PanelUndoStacks::top(const Uuid& panelID) const {
    const auto it = stacks.find(panelID);
    if (it == stacks.end() || it->second.empty())
        return std::nullopt;
    return it->second.back();
}

std::optional<UndoEntry> PanelUndoStacks::pop(const Uuid& panelID) {
    const auto it = stacks.find(panelID);
    if (it == stacks.end() || it->second.empty())
        return std::nullopt;
    UndoEntry entry = std::move(it->second.back());
    it->second.pop_back();
    if (it->second.empty())
        stacks.erase(it);
    return entry;
}

}  // namespace wayrune
