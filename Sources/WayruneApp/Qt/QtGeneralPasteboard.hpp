#pragma once

#include "WayruneApp/Coordinator/CoordinatorWorkspace.hpp"

namespace wayrune {

// The desktop's clipboard through Qt, for the coordinator's compatibility report.
class QtGeneralPasteboard final : public GeneralPasteboard {
public:
    bool setPlainText(const std::string& text) override;
};

}  // namespace wayrune
