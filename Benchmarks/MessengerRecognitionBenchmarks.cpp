// Figures for the opt-in messenger recognition: reading one captured title strip (620 ×
// 84 pixels, "产品设计讨论组 (12)") with tesseract in Chinese (simplified, traditional)
// and English, once the recogniser is initialised, and the initialisation itself, paid
// once per process. In a desktop session with a window open, also the capture of a strip
// of the front window:
//   scripts/desktop-test.sh --run bash -c 'build/ci/Tests/Desktop/wayrune-messenger-window &
//     sleep 2; build/bench/Benchmarks/MessengerRecognitionBenchmarks; kill $!'

// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/MessengerRecognitionBenchmarks
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <cstdio>

#include "ContextProviders/IM/ScreenCaptureVisionOCRBackend.hpp"
#include "ContextProviders/IM/System/SystemScreenCapturePlatform.hpp"
#include "ContextProviders/IM/System/SystemTextRecognizer.hpp"

namespace wayrune {
namespace {

OCRImage titleStrip() {
    PIX* read = pixRead(WAYRUNE_TEST_IMAGES "/messenger-title-strip.png");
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

const std::vector<std::string>& languages() {
    return ScreenCaptureVisionOCRBackend::recognitionLanguages;
}

// The first recognition of the process: loading the three models, then reading.
void BM_FirstRecognitionWithInitialisation(benchmark::State& state) {
    const OCRImage strip = titleStrip();
    const SystemTextRecognizer recognizer;
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer.recognizeText(strip, languages()));
}
BENCHMARK(BM_FirstRecognitionWithInitialisation)->Iterations(1)->Unit(benchmark::kMillisecond);

// One title strip read by an initialised recogniser.
void BM_RecognizeTitleStrip(benchmark::State& state) {
    const OCRImage strip = titleStrip();
    const SystemTextRecognizer recognizer;
    const auto warm = recognizer.recognize(strip, languages());
    if (warm.error || warm.observations.empty()) {
        state.SkipWithError(warm.error.value_or("nothing recognised").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer.recognizeText(strip, languages()));
}
BENCHMARK(BM_RecognizeTitleStrip)->Unit(benchmark::kMillisecond);

// The backend's whole reading of the strip (a confident line is read once).
void BM_BackendReadsTitleStrip(benchmark::State& state) {
    const OCRImage strip = titleStrip();
    const ScreenCaptureVisionOCRBackend backend;
    backend.recognize(strip, CancelToken());
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.recognize(strip, CancelToken()));
}
BENCHMARK(BM_BackendReadsTitleStrip)->Unit(benchmark::kMillisecond);

// Listing the windows and capturing a 620 × 84 strip of the front one over X11.
void BM_CaptureStripOfFrontWindow(benchmark::State& state) {
    const SystemScreenCapturePlatform platform;
    const auto windows = platform.shareableWindows();
    if (!windows || windows->empty()) {
        state.SkipWithError("no X11 display with windows");
        return;
    }
    for (auto _ : state) {
        const auto listed = platform.shareableWindows();
        benchmark::DoNotOptimize(platform.screenshot(listed->front(), {0, 0, 620, 84}, 620, 84));
    }
}
BENCHMARK(BM_CaptureStripOfFrontWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
