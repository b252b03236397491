#include "ContextProviders/IM/System/SystemTextRecognizer.hpp"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "ContextProviders/IM/System/RecognitionEnginePool.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

using EngineKey = std::pair<std::string, std::string>;  // data folder, languages
using EnginePool = RecognitionEnginePool<EngineKey, tesseract::TessBaseAPI>;

EnginePool::Loaded loadEngine(const EngineKey& key) {
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // tesseract's diagnostics would otherwise go to standard error for every image.
    engine->SetVariable("debug_file", "/dev/null");
    const char* folder = key.first.empty() ? nullptr : key.first.c_str();
    if (engine->Init(folder, key.second.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        return {nullptr, "tesseract has no language data for " + key.second +
                             (folder ? " in " + key.first : std::string())};
    }
    // Sparse-text segmentation cuts a chat name of Chinese characters into pieces at
    // its wider gaps; the automatic layout keeps each label of the strip one line.
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    return {std::move(engine), std::nullopt};
}

// Initialised engines, one per data folder and languages (about 130 MB for Chinese and
// English). Never destroyed: a capture abandoned on time-out may still be reading when
// the process exits.
EnginePool& enginePool() {
    static EnginePool* pool = new EnginePool(loadEngine);
    return *pool;
}

// An engine taken from the pool, given back cleared however the reading ends.
class LentEngine {
public:
    LentEngine(EngineKey key, std::unique_ptr<tesseract::TessBaseAPI> engine)
        : key_(std::move(key)), engine_(std::move(engine)) {}
    LentEngine(const LentEngine&) = delete;
    LentEngine& operator=(const LentEngine&) = delete;
    ~LentEngine() {
        engine_->Clear();
        enginePool().giveBack(key_, std::move(engine_));
    }
    tesseract::TessBaseAPI& operator*() const { return *engine_; }
    tesseract::TessBaseAPI* operator->() const { return engine_.get(); }

private:
    EngineKey key_;
    std::unique_ptr<tesseract::TessBaseAPI> engine_;
};

// The image as 8-bit grey, which is what tesseract reads anyway.
std::vector<std::uint8_t> greyscale(const OCRImage& image) {
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> grey(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = &image.pixels[i * 4];
        grey[i] =
            static_cast<std::uint8_t>((299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000);
    }
    return grey;
}

std::optional<std::string> imageError(const OCRImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return "the image is empty";
    // tesseract rejects images smaller than this.
    if (image.width < 3 || image.height < 3)
        return "the image is too small to read";
    const auto expected = static_cast<unsigned long long>(image.width) *
                          static_cast<unsigned long long>(image.height) * 4;
    if (image.pixels.size() != expected)
        return "the image's pixels do not match its size";
    return std::nullopt;
}

std::vector<TextObservation> readLines(tesseract::TessBaseAPI& engine, int width, int height) {
    std::vector<TextObservation> observations;
    const std::unique_ptr<tesseract::ResultIterator> line(engine.GetIterator());
    if (!line)
        return observations;
    constexpr auto level = tesseract::RIL_TEXTLINE;
    do {
        const std::unique_ptr<char[]> text(line->GetUTF8Text(level));
        if (!text)
            continue;
        std::string cleaned = SystemTextRecognizer::lineText(text.get());
        int left = 0, top = 0, right = 0, bottom = 0;
        if (cleaned.empty() || !line->BoundingBox(level, &left, &top, &right, &bottom))
            continue;
        TextObservation observation;
        observation.topCandidate = TextObservation::Candidate{
            std::move(cleaned), SystemTextRecognizer::confidence(line->Confidence(level))};
        observation.boxFromBottomLeft =
            SystemTextRecognizer::boxFromBottomLeft(left, top, right, bottom, width, height);
        observations.push_back(std::move(observation));
    } while (line->Next(level));
    return observations;
}

bool isWideScript(UChar32 c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

}  // namespace

SystemTextRecognizer::SystemTextRecognizer(std::string dataPath) : dataPath_(std::move(dataPath)) {}

std::optional<std::vector<TextObservation>> SystemTextRecognizer::recognizeText(
    const OCRImage& image, const std::vector<std::string>& languages) const {
    Result result = recognize(image, languages);
    if (result.error) {
        // Only what failed is told, never anything the image shows.
        std::fprintf(stderr, "text recognition: %s\n", result.error->c_str());
        return std::nullopt;
    }
    return std::move(result.observations);
}

SystemTextRecognizer::Result SystemTextRecognizer::recognize(
    const OCRImage& image, const std::vector<std::string>& languages) const {
    const auto tesseract = tesseractLanguages(languages);
    if (!tesseract)
        return {{}, "none of the languages asked for can be recognised"};
    if (const auto error = imageError(image))
        return {{}, error};
    const EngineKey key{dataPath_, *tesseract};
    auto [taken, error] = enginePool().take(key);
    if (!taken)
        return {{}, error};
    const LentEngine engine(key, std::move(taken));
    const std::vector<std::uint8_t> grey = greyscale(image);
    engine->SetImage(grey.data(), image.width, image.height, 1, image.width);
    // A screen shows text at 96 dots per inch; without it tesseract guesses and warns.
    engine->SetSourceResolution(96);
    Result result;
    if (engine->Recognize(nullptr) != 0)
        result.error = "tesseract could not read the image";
    else
        result.observations = readLines(*engine, image.width, image.height);
    return result;
}

std::optional<std::string> SystemTextRecognizer::tesseractLanguages(
    const std::vector<std::string>& languages) {
    // Chinese by script first, then by region (mainland and Singapore write simplified
    // characters; Taiwan, Hong Kong and Macau traditional ones).
    static const std::vector<std::pair<std::string, std::string>> prefixes{
        {"zh-hans", "chi_sim"}, {"zh-hant", "chi_tra"}, {"zh-cn", "chi_sim"},
        {"zh-sg", "chi_sim"},   {"zh-tw", "chi_tra"},   {"zh-hk", "chi_tra"},
        {"zh-mo", "chi_tra"},   {"zh", "chi_sim"},      {"en", "eng"}};
    std::vector<std::string> found;
    for (const std::string& language : languages) {
        std::string tag = unicode::lowercased(language);
        std::replace(tag.begin(), tag.end(), '_', '-');
        for (const auto& [prefix, name] : prefixes) {
            const bool matches = tag.starts_with(prefix) &&
                                 (tag.size() == prefix.size() || tag[prefix.size()] == '-');
            if (!matches)
                continue;
            if (std::find(found.begin(), found.end(), name) == found.end())
                found.push_back(name);
            break;
        }
    }
    if (found.empty())
        return std::nullopt;
    std::string joined = found.front();
    for (std::size_t i = 1; i < found.size(); ++i)
        joined += "+" + found[i];
    return joined;
}

CaptureRect SystemTextRecognizer::boxFromBottomLeft(int left, int top, int right, int bottom,
                                                    int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const double l = std::clamp(left, 0, width);
    const double r = std::clamp(right, 0, width);
    const double t = std::clamp(top, 0, height);
    const double b = std::clamp(bottom, 0, height);
    if (!(r > l) || !(b > t))
        return {};
    const double w = width;
    const double h = height;
    return {l / w, (h - b) / h, (r - l) / w, (b - t) / h};
}

float SystemTextRecognizer::confidence(float percent) {
    if (!(percent > 0))
        return 0;
    return std::min(percent, 100.0f) / 100.0f;
}

std::string SystemTextRecognizer::lineText(const std::string& recognized) {
    std::vector<UChar32> points;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(recognized.data());
    const auto length = static_cast<std::int32_t>(recognized.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0)
            points.push_back(c);
    }
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const UChar32 c = points[i];
        if (c == ' ' && !text.empty()) {
            std::size_t next = i;
            while (next < points.size() && points[next] == ' ')
                ++next;
            if (next < points.size() && isWideScript(points[next]) && isWideScript(points[i - 1])) {
                i = next - 1;
                continue;
            }
        }
        std::uint8_t buffer[U8_MAX_LENGTH];
        std::int32_t size = 0;
        U8_APPEND_UNSAFE(buffer, size, c);
        text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    }
    return unicode::trimWhiteSpace(text);
}

}  // namespace wayrune
