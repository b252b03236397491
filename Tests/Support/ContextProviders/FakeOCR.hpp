#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "ContextProviders/IM/OCRBackend.hpp"
#include "ContextProviders/IM/ScreenCapturePlatform.hpp"

namespace wayrune {

class FakeScreenCapturePermission final : public ScreenCapturePermissionChecking {
public:
    explicit FakeScreenCapturePermission(bool allowed = true) : allowed(allowed) {}
    bool allowed;
    mutable std::atomic<int> checks{0};
    bool canCaptureScreen() const override {
        ++checks;
        return allowed;
    }
};

// A messenger's title strip as the backend would capture and read it. With `holdCapture`
// set, a capture blocks until `release()`, so a test can let the wait run out first.
class FakeOCRBackend final : public OCRBackend {
public:
    std::optional<OCRImage> image = OCRImage{620, 84, {}};
    std::vector<OCRTextLine> lines;
    bool holdCapture = false;
    // Runs between the capture and the recognition (to move a clock, say).
    std::function<void()> afterCapture;

    struct Call {
        std::int32_t pid = 0;
        std::optional<IMFamily> family;
        std::optional<CaptureRect> frame;
    };

    std::optional<OCRImage> captureHeader(std::int32_t pid, std::optional<IMFamily> family,
                                          std::optional<CaptureRect> frame,
                                          const CancelToken& cancel) const override {
        std::unique_lock lock(mutex_);
        captures_.push_back({pid, family, frame});
        changed_.notify_all();
        const CancelRegistration wake = cancel.onCancel([this] { changed_.notify_all(); });
        changed_.wait(lock, [&] { return !holdCapture || released_ || cancel.isCancelled(); });
        lock.unlock();
        if (afterCapture)
            afterCapture();
        return image;
    }

    std::vector<OCRTextLine> recognize(const OCRImage&, const CancelToken&) const override {
        std::lock_guard lock(mutex_);
        ++recognitions_;
        changed_.notify_all();
        return lines;
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // Blocks until `count` captures have started (bounded, so a broken test fails).
    bool waitForCaptures(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return captures_.size() >= count; });
    }
    bool waitForRecognitions(int count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return recognitions_ >= count; });
    }
    std::vector<Call> captures() const {
        std::lock_guard lock(mutex_);
        return captures_;
    }
    int recognitions() const {
        std::lock_guard lock(mutex_);
        return recognitions_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<Call> captures_;
    mutable int recognitions_ = 0;
    bool released_ = false;
};

// The screen-capture service: the windows it sees, the scale, and the screenshots asked.
class FakeScreenCapturePlatform final : public ScreenCapturePlatform {
public:
    std::optional<std::vector<ShareableWindow>> windows = std::vector<ShareableWindow>{};
    float scale = 1;

    struct Shot {
        std::uint32_t windowID;
        CaptureRect source;
        int width;
        int height;
    };
    mutable std::vector<Shot> shots;

    std::optional<std::vector<ShareableWindow>> shareableWindows() const override {
        return windows;
    }
    float pointPixelScale(const ShareableWindow&) const override { return scale; }
    std::optional<OCRImage> screenshot(const ShareableWindow& window, const CaptureRect& source,
                                       int width, int height) const override {
        shots.push_back({window.windowID, source, width, height});
        return OCRImage{width, height, {}};
    }
};

// Text recognition answering by the size of the image read: the strip itself and each
// crop can be given their own observations. Records the sizes read.
class FakeTextRecognizer final : public TextRecognizing {
public:
    std::function<std::vector<TextObservation>(const OCRImage&)> answer;
    mutable std::vector<std::pair<int, int>> reads;

    std::optional<std::vector<TextObservation>> recognizeText(
        const OCRImage& image, const std::vector<std::string>&) const override {
        reads.emplace_back(image.width, image.height);
        if (!answer)
            return std::nullopt;
        return answer(image);
    }
};

}  // namespace wayrune
