#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ContextProviders/IM/OCRBackend.hpp"
#include "ContextProviders/IM/ScreenCapturePlatform.hpp"

namespace wayrune {

// The platform end of the opt-in messenger recognition: finds the chat window of a
// process among the windows the capture service sees, captures only its header strip
// into memory, and reads it. A best line read with low confidence is read again from a
// tighter crop and a wider band, and marked corroborated when a second reading agrees.
class ScreenCaptureVisionOCRBackend final : public OCRBackend {
public:
    static const std::set<std::string, std::less<>> mainWindowTitles;
    static const std::vector<std::string> recognitionLanguages;  // zh-Hans, zh-Hant, en-US

    explicit ScreenCaptureVisionOCRBackend(
        std::shared_ptr<const ScreenCapturePlatform> platform = nullptr,
        std::shared_ptr<const TextRecognizing> recognizer = nullptr);

    std::optional<OCRImage> captureHeader(std::int32_t pid, std::optional<IMFamily> family,
                                          std::optional<CaptureRect> frame,
                                          const CancelToken& cancel) const override;
    std::vector<OCRTextLine> recognize(const OCRImage& image,
                                       const CancelToken& cancel) const override;

    // The window to capture: the one main window (by title; all windows when none has a
    // main-window title), or the one whose frame matches `focusedFrame` within 2 points.
    static std::optional<std::size_t> windowIndex(
        const std::vector<std::pair<std::string, CaptureRect>>& windows,
        std::optional<CaptureRect> focusedFrame);
    // The header strip right of the chat list, in the window's own coordinates.
    static CaptureRect headerCrop(double windowWidth, double windowHeight,
                                  std::optional<IMFamily> family);
    // Whole pixels of `rect` at the scale (at least 1), each at least 1.
    static std::pair<int, int> pixelDimensions(const CaptureRect& rect, float pointPixelScale);
    // Whether a second reading (boxes normalised to `crop`, in image pixels) repeats the
    // line's chat over at least half of the larger box.
    static bool corroborates(const OCRTextLine& line, const CaptureRect& originalBox,
                             const CaptureRect& crop, const std::vector<OCRTextLine>& readings);

private:
    std::vector<OCRTextLine> readLines(const OCRImage& image) const;

    std::shared_ptr<const ScreenCapturePlatform> platform_;
    std::shared_ptr<const TextRecognizing> recognizer_;
};

}  // namespace wayrune
