#include "SettingsUI/Qt/Icons/QtFaviconDecoder.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

#include "SettingsUI/Favicons/FaviconImageCheck.hpp"

namespace wayrune {

namespace {

bool isAcceptableSize(const QSize& size) {
    return size.isValid() && size.width() >= 1 && size.height() >= 1 &&
           size.width() <= FaviconDecoder::maxPixelSize &&
           size.height() <= FaviconDecoder::maxPixelSize;
}

QSize thumbnailSize(const QSize& size) {
    const int limit = FaviconDecoder::thumbnailPixelSize;
    if (std::max(size.width(), size.height()) <= limit) {
        return size;
    }
    return size.scaled(limit, limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

FaviconBitmap toBitmap(const QImage& decoded) {
    const QImage image = decoded.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    FaviconBitmap bitmap;
    bitmap.width = image.width();
    bitmap.height = image.height();
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    bitmap.rgba.resize(rowBytes * static_cast<std::size_t>(image.height()));
    for (int row = 0; row < image.height(); ++row) {
        std::memcpy(bitmap.rgba.data() + rowBytes * static_cast<std::size_t>(row),
                    image.constScanLine(row), rowBytes);
    }
    return bitmap;
}

}  // namespace

std::optional<FaviconBitmap> QtFaviconDecoder::thumbnail(
    std::span<const std::uint8_t> bytes) const {
    // Only the formats browsers store, each checked for work without bound (an ICO whose
    // directory understates an image, an SVG that expands without end) before Qt sees it.
    const auto format = FaviconImageCheck::sniff(bytes);
    if (!format || !FaviconImageCheck::isBounded(*format, bytes, FaviconDecoder::maxPixelSize)) {
        return std::nullopt;
    }
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const std::string_view plugin = FaviconImageCheck::pluginName(*format);
    QImageReader reader(&buffer, QByteArray(plugin.data(), static_cast<qsizetype>(plugin.size())));
    reader.setAutoDetectImageFormat(false);
    // Reads only the header.
    const QSize size = reader.size();
    if (!isAcceptableSize(size)) {
        return std::nullopt;
    }
    reader.setScaledSize(thumbnailSize(size));
    const QImage image = reader.read();
    if (image.isNull() || !isAcceptableSize(image.size())) {
        return std::nullopt;
    }
    return toBitmap(image);
}

}  // namespace wayrune
