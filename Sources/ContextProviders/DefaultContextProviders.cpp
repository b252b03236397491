// The provider list that the composite is built with for the running system.

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/IM/IMContextProvider.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "ContextProviders/WindowTitle/WindowTitleContextProvider.hpp"

namespace wayrune {

namespace {

// Each provider's own defaults are the system's: the script tool, the Accessibility
// reader and the time-outs are set there, once.
CompositeContextProvider::Providers defaultProviders(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider) {
    return {
        std::make_shared<BrowserContextProvider>(),
        std::make_shared<IMContextProvider>(std::move(ocrProvider)),
        std::make_shared<WindowTitleContextProvider>(),
    };
}

}  // namespace

CompositeContextProvider::CompositeContextProvider()
    : CompositeContextProvider(std::make_shared<const WeChatOCRProvider>()) {}

CompositeContextProvider::CompositeContextProvider(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider)
    : CompositeContextProvider(defaultProviders(std::move(ocrProvider))) {}

}  // namespace wayrune
