#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace wayrune {

// One entry of a pop-up menu of the bar: a selectable item or a separator line.
struct HUDMenuEntry {
    struct Item {
        std::string title;
        std::optional<std::string> subtitle;
        std::optional<std::string> symbolName;
        bool isEnabled = true;
        bool isDestructive = false;
        std::function<void()> action;  // main thread
    };
    struct Separator {};

    std::variant<Item, Separator> kind;

    static HUDMenuEntry item(Item item) { return {std::move(item)}; }
    static HUDMenuEntry separator() { return {Separator{}}; }

    const Item* asItem() const { return std::get_if<Item>(&kind); }
    bool isSeparator() const { return std::holds_alternative<Separator>(kind); }
};

}  // namespace wayrune
