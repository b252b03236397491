#pragma once

#include <string_view>

#include "WayruneCore/ContextKey.hpp"

namespace wayrune {

// The symbol that stands for an application category wherever no better picture of a
// context exists (the bar's context label, a rule without a favicon or an application
// icon): "globe", "bubble.left.and.bubble.right.fill", "paintbrush.pointed.fill",
// "doc.text.fill", "folder.fill", "app.fill".
std::string_view categorySymbol(AppCategory category);

}  // namespace wayrune
