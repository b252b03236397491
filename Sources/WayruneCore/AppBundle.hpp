#pragma once

#include <nlohmann/json.hpp>

namespace wayrune {

// What the application knows about itself: its information dictionary. On Linux there is
// no bundle on disk, so the running build's dictionary is compiled in.
struct AppBundle {
    nlohmann::json info = nlohmann::json::object();

    // The running build's dictionary ("CFBundleShortVersionString", ...).
    static const AppBundle& main();

    // The value under `key`, or null when the dictionary has none.
    const nlohmann::json& infoValue(const char* key) const;
};

}  // namespace wayrune
