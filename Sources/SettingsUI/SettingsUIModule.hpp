#pragma once

namespace wayrune {

// Names the settings module (the store, the settings and onboarding windows and their pages).
struct SettingsUIModule {
    static constexpr const char* name = "SettingsUI";
};

}  // namespace wayrune
