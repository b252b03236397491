#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ContextProviders/IM/OCRBackend.hpp"

namespace wayrune {

// A window the screen-capture service can see.
struct ShareableWindow {
    std::uint32_t windowID = 0;
    std::optional<std::int32_t> ownerPID;  // absent when the owning application is unknown
    int layer = 0;                         // 0 for ordinary windows
    std::optional<std::string> title;
    CaptureRect frame;  // screen points, origin top left
};

// The platform's screen-capture service.
class ScreenCapturePlatform {
public:
    virtual ~ScreenCapturePlatform() = default;
    // The on-screen windows, desktop windows excluded, in the service's order; nothing
    // when the service refuses or fails.
    virtual std::optional<std::vector<ShareableWindow>> shareableWindows() const = 0;
    // The point-to-pixel scale of a single-window capture of `window`.
    virtual float pointPixelScale(const ShareableWindow& window) const = 0;
    // One screenshot of `source` (points, in the window's own coordinates) of the window
    // alone, without its shadow or the cursor, at `width` × `height` pixels.
    virtual std::optional<OCRImage> screenshot(const ShareableWindow& window,
                                               const CaptureRect& source, int width,
                                               int height) const = 0;
};

// One observation of the platform's text recognition: its best candidate, if any, and
// its box normalised to the image with the origin at the bottom left.
struct TextObservation {
    struct Candidate {
        std::string text;
        float confidence = 0;
    };
    std::optional<Candidate> topCandidate;
    CaptureRect boxFromBottomLeft;
};

// The platform's on-device text recognition (accurate level, no language correction).
class TextRecognizing {
public:
    virtual ~TextRecognizing() = default;
    // The observations of `image` in `languages`, in order; nothing when it fails.
    virtual std::optional<std::vector<TextObservation>> recognizeText(
        const OCRImage& image, const std::vector<std::string>& languages) const = 0;
};

}  // namespace wayrune
