#pragma once

#include <QIcon>

#include <string>

namespace wayrune {

// The status item's icon for a symbol name of the presentation. `disabled` gives the
// icon's own disabled rendering (the paused look).
QIcon statusIcon(const std::string& symbolName, bool disabled);

}  // namespace wayrune
