#pragma once

#include <string_view>
#include <vector>

namespace wayrune {

// The pieces of a script's reply between `separator` characters, in order, empty pieces
// included: text without a separator is one piece, and empty text one empty piece. The
// pieces point into `text`.
std::vector<std::string_view> splitFields(std::string_view text, char separator);

}  // namespace wayrune
