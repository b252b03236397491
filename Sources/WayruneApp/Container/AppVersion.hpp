#pragma once

#include <string>

#include "WayruneCore/AppBundle.hpp"

namespace wayrune {

// The bundle's "CFBundleShortVersionString" when it is text, else "0.0.1".
std::string appVersion(const AppBundle& bundle);

}  // namespace wayrune
