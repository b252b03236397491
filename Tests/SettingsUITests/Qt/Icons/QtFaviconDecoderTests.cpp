#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "SettingsUI/Favicons/BrowserFavicons.hpp"
#include "SettingsUI/Qt/Icons/QtFaviconDecoder.hpp"
#include "SettingsUITests/Favicons/FaviconStoreFixture.hpp"
#include "Support/Core/TempFolder.hpp"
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

// An ICO of one PNG image whose directory entry claims 256 x 256, as any ICO may.
std::vector<std::uint8_t> icoAroundPNG(const std::vector<std::uint8_t>& png) {
    const auto size = static_cast<std::uint32_t>(png.size());
    std::vector<std::uint8_t> ico{0, 0, 1, 0, 1, 0,  // header: an icon of one image
                                  0, 0, 0, 0, 1, 0, 32, 0};
    for (std::uint32_t value : {size, 22U}) {
        for (int shift = 0; shift < 32; shift += 8) {
            ico.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

TEST(QtFaviconDecoder, JudgesAnIconByTheImagesItHoldsNotByItsDirectory) {
    EXPECT_TRUE(decode(icoAroundPNG(filledPNG(32, 32, Qt::red))));
    QImage bitmapIcon(16, 16, QImage::Format_ARGB32);
    bitmapIcon.fill(Qt::blue);
    EXPECT_TRUE(decode(encoded(bitmapIcon, "ICO")));

    EXPECT_FALSE(decode(icoAroundPNG(filledPNG(3000, 3000, Qt::red))));
    auto outside = icoAroundPNG(filledPNG(32, 32, Qt::red));
    outside.resize(outside.size() - 10);  // the image runs past the end of the file
    EXPECT_FALSE(decode(outside));
}

TEST(QtFaviconDecoder, RefusesSvgThatExpandsWithoutBoundBeforeReadingIt) {
    // Eight levels of ten <use> each and no height: 10^8 shapes once expanded.
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='16'><defs><rect id='l0' width='1' height='1'/>";
    for (int level = 1; level <= 8; ++level) {
        svg += "<g id='l" + std::to_string(level) + "'>";
        for (int i = 0; i < 10; ++i) {
            svg += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
        }
        svg += "</g>";
    }
    svg += "</defs><use xlink:href='#l8'/></svg>";
    EXPECT_FALSE(decode(bytesOf(svg)));

    const std::string entities =
        "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaa'>]>"
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>&a;</svg>";
    EXPECT_FALSE(decode(bytesOf(entities)));
    // Compressed SVG is not a format browsers store icons in.
    EXPECT_FALSE(decode({0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}));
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
