#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// A recorded copy of accessible objects, hidden ones included: what a failing desktop
// test leaves behind, and the form of the trees the unit tests replay.
//
// An object is {"role", "name", "description", "states": [names], "extents": [x, y, w, h],
// "text": {"text", "caret", "selection": [start, end]}, "editable", "actions": [names],
// "ref": number, "labelledBy": [refs], "selected": [refs], "attributes": {...},
// "children": [objects]}, keys left out when empty. An application is an object with
// "pid" and "toolkit" and its windows as children.
namespace AtspiTreeDump {

// At most `maxNodes` objects; a list or table keeps its first `maxItems` children.
nlohmann::json dump(AtspiSource& source, AtspiNode node, std::int32_t maxNodes = 1500,
                    std::int32_t maxItems = 24);
// The application of a process with all its windows; null when the process has none.
nlohmann::json dumpApplication(AtspiSource& source, std::int32_t pid);

}  // namespace AtspiTreeDump

}  // namespace wayrune
