#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ContextProviders/IM/Conversation.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "ContextProviders/Support/AccessibilityReading.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"

namespace wayrune {

// The context provider for messengers: the chat partner or group of the front chat
// window, so that a folder is remembered per conversation. It tries the window title,
// the chat header in the window's tree, a media-viewer test and (only with the user's
// consent) the recognition of the window's title strip, and otherwise names only the
// application. Stateless; may serve overlapping captures.
class IMContextProvider final : public ContextProviderProtocol {
public:
    // A system reader (0.25 seconds per request) and a new recognition provider.
    IMContextProvider();
    explicit IMContextProvider(std::shared_ptr<const WeChatOCRProvider> ocr);
    IMContextProvider(std::shared_ptr<const AccessibilityReading> accessibility,
                      std::shared_ptr<const WeChatOCRProvider> ocr,
                      std::shared_ptr<const WallClock> clock = nullptr);

    std::string identifier() const override { return "im"; }
    bool canHandle(std::string_view bundleID) const override;
    // Nothing only for an application outside the messenger table.
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& app,
                                                  const AppSettings& settings,
                                                  const CancelToken& token) const override;

    // The key a chat of `family`'s messenger `bundleID` is remembered under.
    static ContextKey conversationKey(const Conversation& chat, std::string_view bundleID,
                                      IMFamily family);
    // Whether a window title is that of an image or video viewer.
    static bool isMediaPreviewTitle(const std::string& title);

private:
    std::shared_ptr<const AccessibilityReading> accessibility_;
    std::shared_ptr<const WeChatOCRProvider> ocr_;
    std::shared_ptr<const WallClock> clock_;
};

}  // namespace wayrune
