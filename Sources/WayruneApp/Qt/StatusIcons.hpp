#pragma once

#include <QIcon>

#include <string>

namespace wayrune {

// The status item's icon for a symbol name of the presentation: dark with a light
// outline, so it reads on dark and light panels alike. `disabled` gives the paused look,
// a grey body in the same outline.
QIcon statusIcon(const std::string& symbolName, bool disabled);

}  // namespace wayrune
