#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdlib>
#include <filesystem>

#include "ContextProviders/IM/ScreenCaptureVisionOCRBackend.hpp"
#include "ContextProviders/IM/System/SystemTextRecognizer.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"

namespace wayrune {
namespace {

using Recognizer = SystemTextRecognizer;

// A title strip the messenger fixture window painted (wayrune-messenger-window
// --write-strip): "产品设计讨论组 (12)" in WenQuanYi Micro Hei, 20 pixels high.
OCRImage titleStrip() {
    const std::string path = WAYRUNE_TEST_IMAGES "/messenger-title-strip.png";
    PIX* read = pixRead(path.c_str());
    EXPECT_NE(read, nullptr) << path;
    OCRImage image;
    if (!read)
        return image;
    PIX* colour = pixConvertTo32(read);
    image.width = static_cast<int>(pixGetWidth(colour));
    image.height = static_cast<int>(pixGetHeight(colour));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            l_int32 r = 0, g = 0, b = 0;
            pixGetRGBPixel(colour, x, y, &r, &g, &b);
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b), 255});
        }
    }
    pixDestroy(&colour);
    pixDestroy(&read);
    return image;
}

TEST(SystemTextRecognizerTests, MapsTheLanguagesAskedForToTesseracts) {
    const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases{
        {{"zh-Hans", "zh-Hant", "en-US"}, "chi_sim+chi_tra+eng"},
        {{"en-GB", "zh-TW", "zh_CN"}, "eng+chi_tra+chi_sim"},
        {{"zh-Hant-HK", "zh-HK", "zh"}, "chi_tra+chi_sim"},
        {{"EN", "en-US", "en"}, "eng"},
        {{"fr-FR", "zh-Hans"}, "chi_sim"},
        {{"english", "zhx"}, std::nullopt},  // prefixes of other tags are not languages
        {{}, std::nullopt},
    };
    for (const auto& [languages, expected] : cases)
        EXPECT_EQ(Recognizer::tesseractLanguages(languages), expected) << expected.value_or("-");
}

TEST(SystemTextRecognizerTests, ConvertsBoxesAndConfidences) {
    // Pixel boxes from the top left become normalised boxes from the bottom left.
    EXPECT_EQ(Recognizer::boxFromBottomLeft(100, 20, 300, 40, 400, 80),
              (CaptureRect{0.25, 0.5, 0.5, 0.25}));
    EXPECT_EQ(Recognizer::boxFromBottomLeft(0, 0, 400, 80, 400, 80), (CaptureRect{0, 0, 1, 1}));
    // Clipped to the image; nothing is left of a box outside it or of an empty image.
    EXPECT_EQ(Recognizer::boxFromBottomLeft(-10, 60, 500, 90, 400, 80),
              (CaptureRect{0, 0, 1, 0.25}));
    EXPECT_TRUE(Recognizer::boxFromBottomLeft(500, 0, 600, 10, 400, 80).isEmpty());
    EXPECT_TRUE(Recognizer::boxFromBottomLeft(10, 10, 10, 20, 400, 80).isEmpty());
    EXPECT_TRUE(Recognizer::boxFromBottomLeft(0, 0, 10, 10, 0, 80).isEmpty());

    EXPECT_FLOAT_EQ(Recognizer::confidence(95), 0.95f);
    EXPECT_FLOAT_EQ(Recognizer::confidence(100), 1);
    EXPECT_FLOAT_EQ(Recognizer::confidence(130), 1);
    EXPECT_FLOAT_EQ(Recognizer::confidence(-1), 0);  // tesseract's "no confidence"
    EXPECT_FLOAT_EQ(Recognizer::confidence(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(SystemTextRecognizerTests, CleansTesseractsLineText) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"产品设计讨论组 (12)\n", "产品设计讨论组 (12)"},
        {"产 品 设 计  讨论组 (12)\n\n", "产品设计讨论组 (12)"},
        {"项目 Alpha 群", "项目 Alpha 群"},
        {"Design review\n", "Design review"},
        {"张三（12）", "张三（12）"},
        {"  \n", ""},
        {"a\xff b", "a b"},  // invalid bytes are dropped, not passed on
    };
    for (const auto& [recognized, expected] : cases)
        EXPECT_EQ(Recognizer::lineText(recognized), expected) << recognized;
}

TEST(SystemTextRecognizerTests, ReportsWhatKeepsItFromRunning) {
    const Recognizer recognizer;
    const std::vector<std::string> english{"en-US"};
    OCRImage mismatched{40, 20, std::vector<std::uint8_t>(40 * 20 * 4 - 1, 0)};
    EXPECT_EQ(recognizer.recognize(OCRImage{}, english).error, "the image is empty");
    EXPECT_EQ(recognizer.recognize(mismatched, english).error,
              "the image's pixels do not match its size");
    EXPECT_EQ(recognizer.recognize(OCRImage{2, 2, std::vector<std::uint8_t>(16, 0)}, english).error,
              "the image is too small to read");
    const OCRImage blank{40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 255)};
    EXPECT_EQ(recognizer.recognize(blank, {"fr-FR"}).error,
              "none of the languages asked for can be recognised");
    EXPECT_EQ(recognizer.recognizeText(mismatched, english), std::nullopt);

    const auto empty = std::filesystem::temp_directory_path() / "wayrune-no-tessdata";
    std::filesystem::create_directories(empty);
    const auto missing = Recognizer(empty.string()).recognize(blank, english);
    EXPECT_EQ(missing.error, "tesseract has no language data for eng in " + empty.string());
    EXPECT_TRUE(missing.observations.empty());
    std::filesystem::remove_all(empty);

    // A blank image is read, and holds nothing.
    const auto nothing = recognizer.recognize(blank, english);
    EXPECT_EQ(nothing.error, std::nullopt);
    EXPECT_TRUE(nothing.observations.empty());
}

TEST(SystemTextRecognizerTests, ReadsTheGroupInAPaintedTitleStrip) {
    const OCRImage strip = titleStrip();
    ASSERT_EQ(strip.width, 620);
    const auto recognizer = std::make_shared<Recognizer>();
    const auto observations =
        recognizer->recognizeText(strip, ScreenCaptureVisionOCRBackend::recognitionLanguages);
    ASSERT_TRUE(observations);
    ASSERT_FALSE(observations->empty());
    const TextObservation& first = observations->front();
    ASSERT_TRUE(first.topCandidate);
    EXPECT_EQ(first.topCandidate->text, "产品设计讨论组 (12)");
    EXPECT_GE(first.topCandidate->confidence, 0.65f);
    // The text stands 24 pixels right of the strip's left edge, in its upper half.
    const CaptureRect& box = first.boxFromBottomLeft;
    EXPECT_NEAR(box.minX(), 24.0 / 620, 0.02);
    EXPECT_GT(box.minY(), 0.5);
    EXPECT_LT(box.maxY(), 1);

    // Through the backend's reading and the provider's judgement: the group's key name.
    const ScreenCaptureVisionOCRBackend backend(nullptr, recognizer);
    const auto chat = WeChatOCRProvider::bestConversation(backend.recognize(strip, {}));
    EXPECT_EQ(chat, (Conversation{"产品设计讨论组", true}));
}

}  // namespace
}  // namespace wayrune
