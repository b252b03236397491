#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "Support/Core/TempFolder.hpp"
#include "SettingsUI/Favicons/BrowserFavicons.hpp"
#include "SettingsUI/Qt/Icons/QtFaviconDecoder.hpp"
#include "SettingsUITests/Favicons/FaviconStoreFixture.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

std::vector<std::uint8_t> encoded(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> filledPNG(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return encoded(image);
}

std::optional<FaviconBitmap> decode(const std::vector<std::uint8_t>& bytes) {
    return QtFaviconDecoder().thumbnail(bytes);
}

TEST(QtFaviconDecoder, ScalesLargeImagesTo64PixelsAndKeepsSmallOnes) {
    struct Case {
        const char* name;
        int width, height;
        int thumbWidth, thumbHeight;
    };
    const Case cases[] = {
        {"square", 128, 128, 64, 64},
        {"wide", 256, 128, 64, 32},
        {"small", 16, 16, 16, 16},
        {"atTheLimit", 2048, 1, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto thumbnail = decode(filledPNG(c.width, c.height, Qt::red));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->width, c.thumbWidth);
        EXPECT_EQ(thumbnail->height, c.thumbHeight);
        EXPECT_FALSE(thumbnail->isEmpty());
        EXPECT_EQ(thumbnail->rgba[0], 255);
        EXPECT_EQ(thumbnail->rgba[1], 0);
    }
}

TEST(QtFaviconDecoder, RefusesOversizedUndecodableAndTruncatedImages) {
    EXPECT_FALSE(decode(filledPNG(4096, 16, Qt::red)));
    EXPECT_FALSE(decode(filledPNG(1, 2049, Qt::red)));
    EXPECT_FALSE(decode(bytesOf("<html>not an image</html>")));
    EXPECT_FALSE(decode({}));
    std::vector<std::uint8_t> truncated = filledPNG(64, 64, Qt::red);
    truncated.resize(40);
    EXPECT_FALSE(decode(truncated));
}

TEST(QtFaviconDecoder, RendersSvgIconsAtThumbnailSize) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='512' height='512'>"
        "<rect width='512' height='512' fill='#000'/></svg>";
    const auto thumbnail = decode(bytesOf(svg));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 64);
    EXPECT_NEAR(Favicon(*thumbnail).brightness, 0.0, 0.01);
}

TEST(QtFaviconDecoder, GivesTheReaderRealIconsFromBothBrowserFamilies) {
    TempFolder home;
    FaviconStoreFixture chromium(BrowserFamily::chromium,
                                 home.path() / ".config/google-chrome/Default/Favicons");
    chromium.addIcon({"https://white.test/"}, {{filledPNG(32, 32, Qt::white), 32}});
    FaviconStoreFixture firefox(BrowserFamily::firefox,
                                home.path() / ".mozilla/firefox/a.default/favicons.sqlite");
    firefox.addIcon({"https://clear.test/"}, {{filledPNG(32, 32, Qt::transparent), 32}});

    VirtualClock clock;
    VirtualLoop loop(clock);
    BrowserFavicons favicons(loop, browserProfileRoots(home.path(), home.path() / ".config"),
                             std::make_shared<QtFaviconDecoder>(), clock);
    const auto white = loop.runTask(favicons.icon("white.test"));
    ASSERT_TRUE(white);
    EXPECT_EQ(white->image.width, 32);
    EXPECT_DOUBLE_EQ(white->brightness, 1.0);
    const auto clear = loop.runTask(favicons.icon("clear.test"));
    ASSERT_TRUE(clear);
    EXPECT_DOUBLE_EQ(clear->brightness, 0.5);
}

}  // namespace
}  // namespace wayrune::test
