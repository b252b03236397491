#pragma once

#include <string_view>

namespace wayrune {

// Names the context-capture module.
struct ContextProvidersModule {
    static constexpr std::string_view name = "ContextProviders";
};

}  // namespace wayrune
