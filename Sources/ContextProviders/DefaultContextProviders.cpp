// The provider list that the composite is built with for the running system.

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/IM/IMContextProvider.hpp"
#include "ContextProviders/IM/OCRBackend.hpp"
#include "ContextProviders/IM/ScreenCaptureVisionOCRBackend.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "ContextProviders/Support/OSAScriptRunner.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "ContextProviders/WindowTitle/WindowTitleContextProvider.hpp"

namespace wayrune {

namespace {

constexpr float kMessagingTimeout = 0.25f;
constexpr double kScriptTimeout = 1.8;
constexpr double kKillGrace = 0.2;
constexpr double kOCRTimeout = 4.5;

std::shared_ptr<const AccessibilityReading> systemReader() {
    return std::make_shared<SystemAccessibilityReader>(kMessagingTimeout);
}

CompositeContextProvider::Providers defaultProviders(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider) {
    return {
        std::make_shared<BrowserContextProvider>(
            std::make_shared<OSAScriptRunner>("/usr/bin/osascript", kKillGrace), systemReader(),
            kScriptTimeout, ChromiumEvents()),
        std::make_shared<IMContextProvider>(systemReader(), std::move(ocrProvider)),
        std::make_shared<WindowTitleContextProvider>(systemReader()),
    };
}

}  // namespace

CompositeContextProvider::CompositeContextProvider()
    : CompositeContextProvider(std::make_shared<const WeChatOCRProvider>(
          std::make_shared<SystemScreenCapturePermission>(),
          std::make_shared<ScreenCaptureVisionOCRBackend>(), kOCRTimeout)) {}

CompositeContextProvider::CompositeContextProvider(
    std::shared_ptr<const WeChatOCRProvider> ocrProvider)
    : CompositeContextProvider(defaultProviders(std::move(ocrProvider))) {}

}  // namespace wayrune
