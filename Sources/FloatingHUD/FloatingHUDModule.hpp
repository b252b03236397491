#pragma once

#include <string_view>

namespace wayrune {

// Names the floating bar's module, for logs and diagnostics.
struct FloatingHUDModule {
    static constexpr std::string_view name = "FloatingHUD";
};

}  // namespace wayrune
