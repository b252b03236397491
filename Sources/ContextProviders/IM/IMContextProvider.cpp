#include "ContextProviders/IM/IMContextProvider.hpp"

#include <set>

#include "ContextProviders/IM/ContactTextFilter.hpp"
#include "ContextProviders/IM/IMHeaderLocator.hpp"
#include "ContextProviders/IM/IMTitleCleaner.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/Support/TextPattern.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

IMContextProvider::IMContextProvider() : IMContextProvider(std::make_shared<WeChatOCRProvider>()) {}

IMContextProvider::IMContextProvider(std::shared_ptr<const WeChatOCRProvider> ocr)
    : IMContextProvider(std::make_shared<SystemAccessibilityReader>(0.25f), std::move(ocr)) {}

IMContextProvider::IMContextProvider(std::shared_ptr<const AccessibilityReading> accessibility,
                                     std::shared_ptr<const WeChatOCRProvider> ocr,
                                     std::shared_ptr<const WallClock> clock)
    : accessibility_(accessibility ? std::move(accessibility)
                                   : std::make_shared<SystemAccessibilityReader>(0.25f)),
      ocr_(ocr ? std::move(ocr) : std::make_shared<WeChatOCRProvider>()),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()) {}

bool IMContextProvider::canHandle(std::string_view bundleID) const {
    return AppCatalog::imFamily(bundleID).has_value();
}

ContextKey IMContextProvider::conversationKey(const Conversation& chat, std::string_view bundleID,
                                              IMFamily family) {
    std::string name = chat.name;
    // Recognised group names come with whatever dash the strip showed; the title and the
    // header of the same group must land on the same key.
    if (supportsOCR(family) && chat.isGroup) {
        name = ContactTextFilter::withPlainDashes(std::move(name));
    }
    return chat.isGroup ? ContextKey::group(name, bundleID) : ContextKey::contact(name, bundleID);
}

bool IMContextProvider::isMediaPreviewTitle(const std::string& title) {
    static const std::set<std::string, std::less<>> previewTitles{
        "图片查看",     "图片预览",     "圖片查看",     "圖片預覽",      "视频播放",
        "視頻播放",     "文件预览",     "檔案預覽",     "image preview", "image viewer",
        "photo viewer", "video player", "media viewer", "file preview"};
    static const TextPattern mediaFilename(
        R"re(^.+\.(?:png|jpe?g|gif|heic|webp|bmp|tiff?|mov|mp4)(?:\s+[-–—].*)?$)re");
    const std::string trimmed = unicode::trimWhiteSpace(title);
    if (trimmed.empty())
        return false;
    return previewTitles.count(unicode::lowercased(trimmed)) > 0 || mediaFilename.search(trimmed);
}

std::optional<ContextSnapshot> IMContextProvider::captureContext(const HostAppInfo& app,
                                                                 const AppSettings& settings,
                                                                 const CancelToken& token) const {
    const auto family = AppCatalog::imFamily(app.bundleID);
    if (!family)
        return std::nullopt;
    const AXNodePtr window = accessibility_->hostWindow(app.pid);
    const std::optional<std::string> rawTitle = window ? window->title() : std::nullopt;
    const std::optional<std::string> title = TextCleaning::normalizedLabel(rawTitle);

    const ContextKey appKey = ContextKey::app(app.bundleID, AppCategory::instantMessaging);
    const auto snapshot = [&](std::optional<ContextKey> key, std::string method,
                              double capturedAt) {
        ContextSnapshot result;
        result.app = app;
        result.category = AppCategory::instantMessaging;
        result.windowTitle = title;
        if (key)
            result.contactName = key->value;
        result.primaryKey = std::move(key);
        result.fallbackKeys = {appKey};
        result.captureMethod = std::move(method);
        result.capturedAt = capturedAt;
        return result;
    };
    const auto contact = [&](const Conversation& chat, std::string method, double capturedAt) {
        return snapshot(conversationKey(chat, app.bundleID, *family), std::move(method),
                        capturedAt);
    };

    if (const auto chat = IMTitleCleaner::conversation(rawTitle, *family)) {
        return contact(*chat, "ax-title", clock_->now());
    }
    if (window) {
        if (const auto chat = IMHeaderLocator::header(window, family, token)) {
            return contact(*chat, "ax-header", clock_->now());
        }
    }
    // An image or video viewer: remember nothing against a chat for it.
    if (title && isMediaPreviewTitle(*title)) {
        return snapshot(std::nullopt, "ax-preview", clock_->now());
    }
    if (supportsOCR(*family)) {
        const std::optional<CaptureRect> frame = window ? window->frame() : std::nullopt;
        if (const auto recognized = ocr_->recognizeConversation(app, settings, frame, token)) {
            return contact(recognized->chat, "ocr", recognized->capturedAt);
        }
    }
    return snapshot(std::nullopt, window ? "ax-title" : "app", clock_->now());
}

}  // namespace wayrune
