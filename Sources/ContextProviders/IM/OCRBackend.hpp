#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ContextProviders/Support/AppCatalog.hpp"
#include "ContextProviders/Support/CaptureRect.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

// An image held in memory only, never written anywhere: 8-bit RGBA rows, top row first.
// `pixels` may be empty for an image whose contents only the platform holds.
struct OCRImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The part of the image inside `rect` (whole pixels), or nothing when `rect` is empty
    // or does not lie inside the image.
    std::optional<OCRImage> cropped(const CaptureRect& rect) const;
    bool operator==(const OCRImage&) const = default;
};

// One recognised line of text. The box is normalised to the recognised image (0 to 1),
// origin top left; `corroborated` is set when a second reading confirmed the line.
struct OCRTextLine {
    std::string text;
    float confidence = 0;
    CaptureRect boundingBox;
    bool corroborated = false;

    bool operator==(const OCRTextLine&) const = default;
};

// The recognised lines of one captured title strip, and when the image was taken.
struct CapturedHeader {
    double capturedAt = 0;
    std::vector<OCRTextLine> lines;
};

// Whether this process may capture the screen now. Never shows a prompt.
class ScreenCapturePermissionChecking {
public:
    virtual ~ScreenCapturePermissionChecking() = default;
    virtual bool canCaptureScreen() const = 0;
};

// The system's screen-capture preflight. On X11 any client may read other windows, so
// it answers yes there; without an X11 display, and on Wayland, it answers no. Whether
// the recognition runs at all is still the user's choice.
class SystemScreenCapturePermission final : public ScreenCapturePermissionChecking {
public:
    bool canCaptureScreen() const override;
};

// Captures a messenger window's title strip and reads its text. Both operations block
// the calling thread, never fail (every failure is nothing or an empty list) and stop
// early when `cancel` is cancelled.
class OCRBackend {
public:
    virtual ~OCRBackend() = default;
    // The header strip of the chat window of process `pid`, picked by `frame` (the
    // Accessibility frame, screen points) when there are several main windows.
    virtual std::optional<OCRImage> captureHeader(std::int32_t pid, std::optional<IMFamily> family,
                                                  std::optional<CaptureRect> frame,
                                                  const CancelToken& cancel) const = 0;
    // The text lines of `image`, in recognition order.
    virtual std::vector<OCRTextLine> recognize(const OCRImage& image,
                                               const CancelToken& cancel) const = 0;
};

}  // namespace wayrune
