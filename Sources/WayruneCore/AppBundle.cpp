#include "WayruneCore/AppBundle.hpp"

#ifndef WAYRUNE_VERSION
#define WAYRUNE_VERSION "0.0.0"
#endif

namespace wayrune {

const AppBundle& AppBundle::main() {
    static const AppBundle bundle{nlohmann::json{
        {"CFBundleIdentifier", "com.wayrune.app"},
        {"CFBundleName", "Wayrune"},
        {"CFBundleShortVersionString", WAYRUNE_VERSION},
    }};
    return bundle;
}

const nlohmann::json& AppBundle::infoValue(const char* key) const {
    static const nlohmann::json none;
    if (!info.is_object())
        return none;
    const auto found = info.find(key);
    return found == info.end() ? none : *found;
}

}  // namespace wayrune
