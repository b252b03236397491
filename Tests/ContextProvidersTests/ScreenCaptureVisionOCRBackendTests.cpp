#include <gtest/gtest.h>

#include <limits>

#include "ContextProviders/IM/ScreenCaptureVisionOCRBackend.hpp"
#include "Support/ContextProviders/FakeOCR.hpp"

namespace wayrune {
namespace {

using Backend = ScreenCaptureVisionOCRBackend;

ShareableWindow window(std::uint32_t id, std::string title, CaptureRect frame,
                       std::int32_t pid = 9) {
    return {id, pid, 0, std::move(title), frame};
}

TEST(OCRWindowChoiceTests, PicksTheOneMainWindow) {
    const CaptureRect a{0, 0, 900, 600};
    const CaptureRect b{950, 0, 900, 600};
    const std::vector<std::pair<std::string, CaptureRect>> two{{"WeChat", a}, {"微信", b}};
    EXPECT_EQ(Backend::windowIndex(two, CaptureRect{951.5, 1, 899, 602}), 1u);
    EXPECT_EQ(Backend::windowIndex(two, CaptureRect{960, 0, 900, 600}), std::nullopt);
    EXPECT_EQ(Backend::windowIndex(two, std::nullopt), std::nullopt);
    // Titles decide before frames: a chat window beside the main window is not picked.
    EXPECT_EQ(Backend::windowIndex({{"Alice", a}, {"WeChat", b}}, a), 1u);
    EXPECT_EQ(Backend::windowIndex({{"Alice", a}}, std::nullopt), 0u);
}

TEST(OCRWindowChoiceTests, HeaderStripGeometry) {
    EXPECT_EQ(Backend::headerCrop(1000, 700, IMFamily::feishu), (CaptureRect{348, 34, 580, 84}));
    EXPECT_EQ(Backend::headerCrop(1000, 700, IMFamily::wechat), (CaptureRect{232, 0, 620, 84}));
    EXPECT_EQ(Backend::headerCrop(400, 700, IMFamily::wechat), (CaptureRect{180, 0, 172, 84}));
    EXPECT_EQ(Backend::headerCrop(320, 240, std::nullopt), (CaptureRect{144, 0, 128, 84}));
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 620, 84}, 2), (std::pair{1240, 168}));
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 620.5, 84.2}, 0.5f), (std::pair{621, 84}));
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 0, 0}, 1), (std::pair{1, 1}));
    // Sizes no int can hold, or that are not numbers, never convert out of range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 620, 84}, std::numeric_limits<float>::quiet_NaN()),
              (std::pair{620, 84}));
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 1e300, nan}, 1),
              (std::pair{std::numeric_limits<int>::max(), 1}));
    EXPECT_EQ(Backend::pixelDimensions({0, 0, 620, 84}, std::numeric_limits<float>::infinity()),
              (std::pair{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}));
}

TEST(OCRCaptureTests, CapturesOnlyTheStripOfALargeEnoughWindow) {
    auto platform = std::make_shared<FakeScreenCapturePlatform>();
    platform->scale = 2;
    platform->windows = std::vector<ShareableWindow>{
        window(1, "WeChat", {0, 0, 319, 600}),
        window(2, "WeChat", {0, 0, 900, 239}),
        window(3, "WeChat", {0, 0, 1000, 700}, 10),  // another process
        window(4, "Image", {100, 100, 1000, 700}),
    };
    const Backend backend(platform, std::make_shared<FakeTextRecognizer>());
    const auto image = backend.captureHeader(9, IMFamily::wechat, std::nullopt, {});
    ASSERT_TRUE(image);
    ASSERT_EQ(platform->shots.size(), 1u);
    EXPECT_EQ(platform->shots[0].windowID, 4u);
    EXPECT_EQ(platform->shots[0].source, (CaptureRect{232, 0, 620, 84}));
    EXPECT_EQ(platform->shots[0].width, 1240);
    EXPECT_EQ(image->height, 168);

    CancelSource cancelled;
    cancelled.cancel();
    EXPECT_FALSE(backend.captureHeader(9, IMFamily::wechat, std::nullopt, cancelled.token()));
    platform->windows.reset();  // the service refused
    EXPECT_FALSE(backend.captureHeader(9, IMFamily::wechat, std::nullopt, {}));
    EXPECT_FALSE(Backend().captureHeader(9, IMFamily::wechat, std::nullopt, {}));
}

// The strip is 1000 × 100 pixels; the name line lies at x 300..500, y 30..60.
class SecondReadingTests : public testing::Test {
protected:
    static TextObservation observed(std::string text, float confidence, CaptureRect topLeftBox) {
        return {
            TextObservation::Candidate{std::move(text), confidence},
            CaptureRect{topLeftBox.x, 1 - topLeftBox.maxY(), topLeftBox.width, topLeftBox.height}};
    }

    std::vector<OCRTextLine> recognize(
        std::function<std::vector<TextObservation>(const OCRImage&)> crops, int width = 1000,
        int height = 100, CaptureRect nameBox = {0.3, 0.3, 0.2, 0.3}) {
        recognizer->answer = [first = first, crops, width, height, nameBox](const OCRImage& image) {
            if (image.width == width && image.height == height) {
                return std::vector<TextObservation>{observed(first, 0.64f, nameBox)};
            }
            return crops(image);
        };
        return Backend(std::make_shared<FakeScreenCapturePlatform>(), recognizer)
            .recognize(OCRImage{width, height, {}}, {});
    }

    // A reading of `text` over the same pixels as the name, in the crop's coordinates.
    static std::vector<TextObservation> sameBox(const OCRImage& crop, std::string text, int cropX,
                                                int cropY) {
        const double w = crop.width;
        const double h = crop.height;
        return {observed(std::move(text), 0.9f,
                         {(300 - cropX) / w, (30 - cropY) / h, 200 / w, 30 / h})};
    }

    std::string first = "Alice";
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
};

TEST_F(SecondReadingTests, TightCropWithTheSameNameCorroborates) {
    // dx = max((384 - 200) / 2, 22.5) = 92; dy = max((128 - 30) / 2, 30) = 49, clipped.
    const auto lines = recognize([](const OCRImage& crop) {
        EXPECT_EQ(crop.width, 384);
        EXPECT_EQ(crop.height, 100);
        return sameBox(crop, "Alice", 208, 0);
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].corroborated);
    EXPECT_NEAR(lines[0].boundingBox.y, 0.3, 1e-9);  // back to a top-left origin
}

TEST_F(SecondReadingTests, DifferentNameOrKindDoesNotCorroborate) {
    for (const char* reading : {"Alicia", "Alice (5)"}) {
        const auto lines = recognize([&](const OCRImage& crop) {
            const int cropX = crop.width == 384 ? 208 : 172;
            return sameBox(crop, reading, cropX, 0);
        });
        EXPECT_FALSE(lines[0].corroborated) << reading;
        EXPECT_EQ(recognizer->reads.size() % 3, 0u) << "strip, tight crop and band";
    }
}

TEST_F(SecondReadingTests, WholeImageCropIsSkippedForTheBand) {
    // A strip of 320 × 100 with a short name at x 160..170, y 25..50: the tight crop
    // covers the whole image; the band (x from 32) is clipped to 32..320.
    recognizer->reads.clear();
    const auto lines = recognize(
        [](const OCRImage& crop) {
            EXPECT_EQ(crop.width, 288);
            return std::vector<TextObservation>{};
        },
        320, 100, {0.5, 0.25, 0.03125, 0.25});
    EXPECT_EQ(recognizer->reads.size(), 2u);
    EXPECT_FALSE(lines[0].corroborated);
}

TEST_F(SecondReadingTests, ConfidentLineIsReadOnce) {
    recognizer->answer = [](const OCRImage&) {
        return std::vector<TextObservation>{observed("Alice", 0.9f, {0.3, 0.3, 0.2, 0.3})};
    };
    Backend(std::make_shared<FakeScreenCapturePlatform>(), recognizer)
        .recognize(OCRImage{1000, 100, {}}, {});
    EXPECT_EQ(recognizer->reads.size(), 1u);
}

TEST(OCRCorroborationTests, NeedsHalfOfTheLargerBox) {
    const OCRTextLine line{"Team-A (3)", 0.5f, {}, false};
    const CaptureRect box{100, 10, 100, 20};
    const CaptureRect crop{50, 0, 200, 40};
    const auto reading = [](std::string text, CaptureRect b) {
        return std::vector<OCRTextLine>{{std::move(text), 0.8f, b, false}};
    };
    // Same pixels, the group name with an en dash: corroborated.
    EXPECT_TRUE(
        Backend::corroborates(line, box, crop, reading("Team\u2013A (3)", {0.25, 0.25, 0.5, 0.5})));
    // Overlapping a quarter only.
    EXPECT_FALSE(
        Backend::corroborates(line, box, crop, reading("Team-A (3)", {0.5, 0.5, 0.5, 0.5})));
    // Not a group the second time.
    EXPECT_FALSE(Backend::corroborates(line, box, crop, reading("Team-A", {0.25, 0.25, 0.5, 0.5})));
    EXPECT_FALSE(
        Backend::corroborates(line, {}, crop, reading("Team-A (3)", {0.25, 0.25, 0.5, 0.5})));
}

}  // namespace
}  // namespace wayrune
