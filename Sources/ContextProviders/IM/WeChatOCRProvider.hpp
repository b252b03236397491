#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ContextProviders/IM/Conversation.hpp"
#include "ContextProviders/IM/OCRBackend.hpp"
#include "ContextProviders/Support/WithTimeout.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/HostAppInfo.hpp"

namespace wayrune {

// The gate and the judge of the opt-in title-strip recognition for the messengers that
// show their chat name neither in the title nor to Accessibility (WeChat, WeCom, Feishu):
// it decides whether recognition may run at all (the user's consent, the screen-capture
// permission, a known process), bounds it in time, and picks from the recognised lines
// the one that names the chat. Nothing captured is stored or logged. Immutable; may be
// shared by providers on different threads.
class WeChatOCRProvider {
public:
    struct RecognizedConversation {
        Conversation chat;
        double capturedAt = 0;  // when the header image was taken
    };

    static const std::set<std::string, std::less<>> supportedBundleIDs;

    // The system's permission check and backend, 4.5 seconds.
    WeChatOCRProvider();
    WeChatOCRProvider(std::shared_ptr<const ScreenCapturePermissionChecking> permission,
                      std::shared_ptr<const OCRBackend> backend, double timeout = 4.5,
                      std::shared_ptr<const WallClock> clock = nullptr,
                      std::shared_ptr<const DeadlineWaiter> waiter = nullptr);

    double timeout() const { return timeout_; }

    // Starts the one-time warm-up of the recognition models when the user has turned the
    // recognition on, `bundleID` is a messenger it serves and screen capture is allowed.
    // The warm-up runs at most once per process, on a thread of its own.
    static void prepareIfNeeded(
        std::string_view bundleID, const AppSettings& settings,
        const ScreenCapturePermissionChecking& permission = SystemScreenCapturePermission());
    // Whether the warm-up has been started in this process.
    static bool hasStartedWarmup();
    // Whether it has ended: the models are loaded, or could not be.
    static bool hasFinishedWarmup();

    bool canHandle(std::string_view bundleID) const;
    // The user's consent and the screen-capture permission; no application is looked at.
    bool isGateOpen(const AppSettings& settings) const;

    // The chat named in the host's title strip and when the strip was captured; nothing
    // when the gate is closed, `cancel` is cancelled, the wait of `timeout` seconds runs
    // out, or no line names a chat.
    std::optional<RecognizedConversation> recognizeConversation(
        const HostAppInfo& host, const AppSettings& settings, std::optional<CaptureRect> frame,
        const CancelToken& cancel = {}) const;
    std::optional<std::string> recognizeContactName(const HostAppInfo& host,
                                                    const AppSettings& settings,
                                                    const CancelToken& cancel = {}) const;
    // The texts of all recognised lines in order, or none.
    std::vector<std::string> recognizedHeaderTexts(const HostAppInfo& host,
                                                   const AppSettings& settings,
                                                   const CancelToken& cancel = {}) const;

    // The line that names the chat: the tallest (then highest) eligible line, unless
    // another name of about the same size stands beside it.
    static std::optional<OCRTextLine> candidate(const std::vector<OCRTextLine>& lines);
    // The chat of the candidate when it was read with confidence (or confirmed), a group
    // when a member count stands right beside it.
    static std::optional<Conversation> bestConversation(const std::vector<OCRTextLine>& lines);

private:
    std::optional<CapturedHeader> gatedHeader(const HostAppInfo& host, const AppSettings& settings,
                                              std::optional<CaptureRect> frame,
                                              const CancelToken& cancel) const;

    std::shared_ptr<const ScreenCapturePermissionChecking> permission_;
    std::shared_ptr<const OCRBackend> backend_;
    double timeout_;
    std::shared_ptr<const WallClock> clock_;
    std::shared_ptr<const DeadlineWaiter> waiter_;
};

}  // namespace wayrune
