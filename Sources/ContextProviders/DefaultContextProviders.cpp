// The provider list that the composite is built with for the running system.

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/IM/IMContextProvider.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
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

// The same providers, each with its own reader over one shared platform.
CompositeContextProvider::Providers defaultProviders(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider,
    const std::shared_ptr<const AXPlatform>& accessibility) {
    const auto reader = [&] {
        return std::make_shared<SystemAccessibilityReader>(0.25f, accessibility);
    };
    return {
        std::make_shared<BrowserContextProvider>(nullptr, reader(), 1.8, ChromiumEvents()),
        std::make_shared<IMContextProvider>(reader(), std::move(ocrProvider)),
        std::make_shared<WindowTitleContextProvider>(reader()),
    };
}

}  // namespace

CompositeContextProvider::CompositeContextProvider()
    : CompositeContextProvider(std::make_shared<const WeChatOCRProvider>()) {}

CompositeContextProvider::CompositeContextProvider(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider)
    : CompositeContextProvider(defaultProviders(std::move(ocrProvider))) {}

CompositeContextProvider::CompositeContextProvider(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider,
    std::shared_ptr<const AXPlatform> accessibility)
    : CompositeContextProvider(defaultProviders(std::move(ocrProvider), accessibility)) {}

}  // namespace wayrune
