#include "WayruneApp/Container/AppVersion.hpp"

namespace wayrune {

std::string appVersion(const AppBundle& bundle) {
    const auto& value = bundle.infoValue("CFBundleShortVersionString");
    return value.is_string() ? value.get<std::string>() : std::string("0.0.1");
}

}  // namespace wayrune
