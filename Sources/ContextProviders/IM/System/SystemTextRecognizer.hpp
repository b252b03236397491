#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ContextProviders/IM/ScreenCapturePlatform.hpp"

namespace wayrune {

// Text recognition with tesseract's LSTM engine. Initialising an engine for the Chinese
// models takes a quarter of a second, far longer than reading a title strip, so engines
// are kept for the life of the process and lent to one thread at a time: captures run on
// short-lived threads of their own, and a recogniser tied to one thread would be built
// anew for each of them.
class SystemTextRecognizer final : public TextRecognizing {
public:
    // The recognition of one image: its lines, or why there are none.
    struct Result {
        std::vector<TextObservation> observations;
        std::optional<std::string> error;  // set when the recognition could not run
    };

    // `dataPath` is the folder of tesseract's language data; empty for its own default
    // (TESSDATA_PREFIX, else the installed models).
    explicit SystemTextRecognizer(std::string dataPath = {});

    std::optional<std::vector<TextObservation>> recognizeText(
        const OCRImage& image, const std::vector<std::string>& languages) const override;
    Result recognize(const OCRImage& image, const std::vector<std::string>& languages) const;

    // tesseract's language list for `languages` ("zh-Hans", "en-US", ...), joined with "+"
    // in their order without repeats; nothing when none of them is one tesseract reads.
    static std::optional<std::string> tesseractLanguages(const std::vector<std::string>& languages);
    // A box of whole pixels (top left origin, right and bottom exclusive) normalised to an
    // image of `width` × `height` with the origin at the bottom left, clipped to it.
    static CaptureRect boxFromBottomLeft(int left, int top, int right, int bottom, int width,
                                         int height);
    // tesseract's 0–100 confidence as 0–1.
    static float confidence(float percent);
    // A recognised line as text: without the line break tesseract ends it with and the
    // spaces it puts between two Chinese, Japanese or Korean characters.
    static std::string lineText(const std::string& recognized);

private:
    std::string dataPath_;
};

}  // namespace wayrune
