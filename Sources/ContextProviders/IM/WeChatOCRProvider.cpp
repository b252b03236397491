#include "ContextProviders/IM/WeChatOCRProvider.hpp"

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "ContextProviders/IM/ContactTextFilter.hpp"
#include "ContextProviders/IM/ScreenCaptureVisionOCRBackend.hpp"
#include "ContextProviders/Support/AppCatalog.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

const std::set<std::string, std::less<>> WeChatOCRProvider::supportedBundleIDs{
    "com.tencent.xinWeChat", "com.tencent.WeWorkMac", "com.electron.lark", "com.bytedance.lark",
    "com.larksuite.larkApp"};

namespace {

std::atomic<bool> warmupStarted{false};
std::atomic<bool> warmupFinished{false};

// The warm-up's thread, joined when the process ends: loading the models reads tables
// that the end of the process destroys, and a thread still loading them then would read
// freed memory. Made on first use, so it is destroyed before those tables are.
struct WarmupThread {
    std::thread thread;
    ~WarmupThread() {
        if (thread.joinable())
            thread.join();
    }
};

void startWarmup() {
    static std::once_flag once;
    std::call_once(once, [] {
        warmupStarted = true;
        static WarmupThread warmup;
        try {
            warmup.thread = std::thread([] {
                // A blank strip loads the recognition models before the first real capture.
                OCRImage blank;
                blank.width = 64;
                blank.height = 24;
                blank.pixels.assign(64 * 24 * 4, 0);
                ScreenCaptureVisionOCRBackend().recognize(blank, CancelToken());
                warmupFinished = true;
            });
        } catch (...) {
            // No thread to warm up on: the first capture simply loads the models itself.
        }
    });
}

bool supportsRecognition(std::string_view bundleID) {
    const auto family = AppCatalog::imFamily(bundleID);
    return family && supportsOCR(*family);
}

bool isEligible(const OCRTextLine& line) {
    const CaptureRect& box = line.boundingBox;
    return line.confidence >= 0.3f && box.minX() > 0 && box.maxX() < 1 && box.minY() < 0.75 &&
           box.height > 0 && box.width > 0 && ContactTextFilter::conversation(line.text);
}

}  // namespace

WeChatOCRProvider::WeChatOCRProvider()
    : WeChatOCRProvider(std::make_shared<SystemScreenCapturePermission>(),
                        std::make_shared<ScreenCaptureVisionOCRBackend>()) {}

WeChatOCRProvider::WeChatOCRProvider(
    std::shared_ptr<const ScreenCapturePermissionChecking> permission,
    std::shared_ptr<const OCRBackend> backend, double timeout,
    std::shared_ptr<const WallClock> clock, std::shared_ptr<const DeadlineWaiter> waiter)
    : permission_(permission ? std::move(permission)
                             : std::make_shared<SystemScreenCapturePermission>()),
      backend_(backend ? std::move(backend) : std::make_shared<ScreenCaptureVisionOCRBackend>()),
      timeout_(timeout),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()),
      waiter_(waiter ? std::move(waiter) : systemDeadlineWaiter()) {}

void WeChatOCRProvider::prepareIfNeeded(std::string_view bundleID, const AppSettings& settings,
                                        const ScreenCapturePermissionChecking& permission) {
    if (settings.enableWeChatOCR && supportsRecognition(bundleID) &&
        permission.canCaptureScreen()) {
        startWarmup();
    }
}

bool WeChatOCRProvider::hasStartedWarmup() {
    return warmupStarted;
}

bool WeChatOCRProvider::hasFinishedWarmup() {
    return warmupFinished;
}

bool WeChatOCRProvider::canHandle(std::string_view bundleID) const {
    return supportsRecognition(bundleID);
}

bool WeChatOCRProvider::isGateOpen(const AppSettings& settings) const {
    return settings.enableWeChatOCR && permission_->canCaptureScreen();
}

std::optional<CapturedHeader> WeChatOCRProvider::gatedHeader(const HostAppInfo& host,
                                                             const AppSettings& settings,
                                                             std::optional<CaptureRect> frame,
                                                             const CancelToken& cancel) const {
    if (cancel.isCancelled())
        return std::nullopt;
    const auto family = AppCatalog::imFamily(host.bundleID);
    if (!family || !supportsOCR(*family) || host.pid <= 0)
        return std::nullopt;
    if (!isGateOpen(settings))
        return std::nullopt;
    // The capture may outlive this call (it is abandoned on time-out), so it holds its
    // own references to what it uses.
    return withTimeout<CapturedHeader>(
        timeout_, cancel,
        [backend = backend_, clock = clock_, pid = host.pid, family,
         frame](const CancelToken& token) -> std::optional<CapturedHeader> {
            if (token.isCancelled())
                return std::nullopt;
            const auto image = backend->captureHeader(pid, family, frame, token);
            if (!image || token.isCancelled())
                return std::nullopt;
            const double capturedAt = clock->now();
            return CapturedHeader{capturedAt, backend->recognize(*image, token)};
        },
        waiter_);
}

std::optional<WeChatOCRProvider::RecognizedConversation> WeChatOCRProvider::recognizeConversation(
    const HostAppInfo& host, const AppSettings& settings, std::optional<CaptureRect> frame,
    const CancelToken& cancel) const {
    const auto header = gatedHeader(host, settings, frame, cancel);
    if (!header)
        return std::nullopt;
    auto chat = bestConversation(header->lines);
    if (!chat)
        return std::nullopt;
    return RecognizedConversation{std::move(*chat), header->capturedAt};
}

std::optional<std::string> WeChatOCRProvider::recognizeContactName(
    const HostAppInfo& host, const AppSettings& settings, const CancelToken& cancel) const {
    const auto recognized = recognizeConversation(host, settings, std::nullopt, cancel);
    if (!recognized)
        return std::nullopt;
    return recognized->chat.name;
}

std::vector<std::string> WeChatOCRProvider::recognizedHeaderTexts(const HostAppInfo& host,
                                                                  const AppSettings& settings,
                                                                  const CancelToken& cancel) const {
    std::vector<std::string> texts;
    if (const auto header = gatedHeader(host, settings, std::nullopt, cancel)) {
        for (const OCRTextLine& line : header->lines)
            texts.push_back(line.text);
    }
    return texts;
}

std::optional<OCRTextLine> WeChatOCRProvider::candidate(const std::vector<OCRTextLine>& lines) {
    std::vector<const OCRTextLine*> eligible;
    for (const OCRTextLine& line : lines) {
        if (isEligible(line))
            eligible.push_back(&line);
    }
    if (eligible.empty())
        return std::nullopt;
    const OCRTextLine* best = eligible.front();
    for (const OCRTextLine* line : eligible) {
        const double height = line->boundingBox.height;
        if (height > best->boundingBox.height ||
            (height == best->boundingBox.height &&
             line->boundingBox.minY() < best->boundingBox.minY())) {
            best = line;
        }
    }
    const CaptureRect& bestBox = best->boundingBox;
    for (const OCRTextLine* line : eligible) {
        if (line->text != best->text && line->boundingBox.height >= 0.85 * bestBox.height &&
            std::abs(line->boundingBox.midY() - bestBox.midY()) <= 0.5 * bestBox.height) {
            return std::nullopt;  // two names of about the same size side by side
        }
    }
    return *best;
}

std::optional<Conversation> WeChatOCRProvider::bestConversation(
    const std::vector<OCRTextLine>& lines) {
    const auto line = candidate(lines);
    if (!line)
        return std::nullopt;
    if (!(line->confidence >= 0.65f) && !line->corroborated)
        return std::nullopt;
    auto chat = ContactTextFilter::conversation(line->text);
    if (!chat)
        return std::nullopt;
    const CaptureRect& name = line->boundingBox;
    for (const OCRTextLine& other : lines) {
        if (chat->isGroup)
            break;
        if (other.confidence < 0.3f)
            continue;
        const CaptureRect& box = other.boundingBox;
        const double gap = box.minX() - name.maxX();
        if (gap >= -0.01 && gap <= 0.06 && std::abs(box.midY() - name.midY()) < 0.5 * name.height &&
            ContactTextFilter::readsAsMemberCount(PathUtilities::normalizeLabel(other.text))) {
            chat->isGroup = true;
        }
    }
    return chat;
}

}  // namespace wayrune
