#include "FloatingHUD/Qt/QtHUDWindows.hpp"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QVBoxLayout>

#include "FloatingHUD/Controller/HUDSnapshotGeometry.hpp"
#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"

namespace wayrune {
namespace {

template <class Content>
Content* fill(FrostedHUDContainerView* container, Content* content) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return content;
}

FrostedHUDContainerView* frostedContent(FloatingHUDPanel& panel, double radius) {
    auto* container = new FrostedHUDContainerView(&panel, radius);
    panel.setShapeRadius(radius);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);
    return container;
}

QPixmap grabContent(QWidget& content) {
    content.ensurePolished();
    if (auto* layout = content.layout()) {
        layout->activate();
    }
    return content.grab();
}

bool writePNG(const QImage& image, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QtMainBarWindow::QtMainBarWindow(HUDMainBarEvents& events)
    : panel_(std::make_unique<FloatingHUDPanel>(QSize(520, 40), false)),
      container_(frostedContent(*panel_, 12)),
      row_(fill(container_, new FloatingHUDRowView(container_, events))) {
    panel_->setObjectName(QStringLiteral("WayruneFloatingBar"));
    QObject::connect(container_, &FrostedHUDContainerView::mouseExitedBounds, container_,
                     [&events] { events.pointerLeftBar(); });
}

void QtMainBarWindow::render(const std::optional<HUDRowDescription>& row,
                             const HUDRowLayout& layout) {
    row_->render(row, layout);
}

QtPreviewBarWindow::QtPreviewBarWindow()
    : panel_(std::make_unique<FloatingHUDPanel>(QSize(520, 28), true)),
      container_(frostedContent(*panel_, 9)),
      view_(fill(container_, new HUDHoverPreviewView(container_))) {
    panel_->setObjectName(QStringLiteral("WayruneFloatingBarPreview"));
}

std::unique_ptr<HUDMainBarWindow> QtHUDWindowSystem::makeMainBar(HUDMainBarEvents& events) {
    auto window = std::make_unique<QtMainBarWindow>(events);
    main_ = window.get();
    return window;
}

std::unique_ptr<HUDPreviewBarWindow> QtHUDWindowSystem::makePreviewBar() {
    auto window = std::make_unique<QtPreviewBarWindow>();
    preview_ = window.get();
    return window;
}

bool QtHUDWindowSystem::writeSnapshot(HUDMainBarWindow& mainWindow,
                                      HUDPreviewBarWindow* previewWindow, const std::string& path) {
    auto& main = static_cast<QtMainBarWindow&>(mainWindow);
    const QPixmap mainPixels = grabContent(main.container());
    if (mainPixels.isNull()) {
        return false;
    }
    if (!previewWindow) {
        return writePNG(mainPixels.toImage(), path);
    }
    auto& preview = static_cast<QtPreviewBarWindow&>(*previewWindow);
    const QPixmap previewPixels = grabContent(preview.container());
    if (previewPixels.isNull()) {
        return false;
    }
    const auto g = HUDSnapshotGeometry::compose(mainPixels.width(), mainPixels.height(),
                                                main.container().width(), previewPixels.width(),
                                                previewPixels.height());
    QImage canvas(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return false;
    }
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Drawn pixel for pixel: the canvas is in pixels, whatever the screen's ratio.
        QImage mainImage = mainPixels.toImage();
        QImage previewImage = previewPixels.toImage();
        mainImage.setDevicePixelRatio(1);
        previewImage.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), mainImage);
        painter.drawImage(QPoint(0, g.previewTop), previewImage);
    }
    canvas.setDevicePixelRatio(g.scale);
    return writePNG(canvas, path);
}

}  // namespace wayrune
