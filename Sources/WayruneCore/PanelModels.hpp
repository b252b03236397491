#pragma once

// The dialog records, for code that works with several of them.
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/FilenameSnapshot.hpp"
#include "WayruneCore/JumpOutcome.hpp"
#include "WayruneCore/PanelEvent.hpp"
#include "WayruneCore/PanelRect.hpp"
#include "WayruneCore/UndoEntry.hpp"
