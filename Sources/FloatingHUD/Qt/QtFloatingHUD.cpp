#include "FloatingHUD/Qt/QtFloatingHUD.hpp"

#include <QImage>
#include <QPainter>
#include <QWindow>

#include "FloatingHUD/Content/FloatingHUDView.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"
#include "FloatingHUD/Qt/X11Compositing.hpp"
#include "FloatingHUD/Qt/X11ShortcutGrab.hpp"
#include "FloatingHUD/Qt/X11WindowDecorations.hpp"

namespace wayrune {
namespace {

// A row with an element of every kind, to paint once before the first dialog.
HUDRowDescription sampleRow(const FileSystemProbe& probe) {
    HUDState state;
    state.action = PanelActionType::save;
    state.contextLabel = "example.com";
    state.contextKey = ContextKey::domain("example.com");
    state.decision = TriggerDecision::suggestOnly;
    state.canUndo = true;
    state.primary = FolderCandidate("/", std::nullopt, FolderCandidate::Source::recent,
                                    ConfidenceTier::high, true);
    for (const char* path : {"/a", "/b"}) {
        state.recentFolders.emplace_back(path, std::nullopt, FolderCandidate::Source::recent,
                                         ConfidenceTier::low, true);
    }
    state.finderWindows = {{"/", "", 0}};
    return FloatingHUDView(probe).mainRow(state);
}

// Every font the bar draws text in.
constexpr HUDFont barFonts[] = {
    HUDMetrics::contextLabelFont,     HUDMetrics::actionBadgeFont,
    HUDMetrics::chipLabelMeasureFont, HUDFont{12, HUDFontWeight::medium},
    HUDMetrics::chipBadgeFont,        HUDMetrics::pillTitleFont,
    HUDMetrics::menuButtonFont,       HUDMetrics::previewPathFont,
    HUDMetrics::previewHintFont};

// Draws the printable ASCII characters in each of the bar's fonts, into an image of the
// windows' own format: a glyph is rasterised the first time it is drawn in a font at each
// quarter-pixel offset, and a sample row holds only a few of the characters a real folder
// or site name has, at a few of the offsets.
void drawGlyphsOfEveryFont() {
    QString characters;
    for (char c = ' '; c <= '~'; ++c) {
        characters.append(QLatin1Char(c));
    }
    QImage scratch(1200, 24, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setPen(Qt::black);
    for (const HUDFont& font : barFonts) {
        painter.setFont(HUDQtStyle::font(font));
        for (const double offset : {0.0, 0.25, 0.5, 0.75}) {
            painter.drawText(QPointF(offset, 18), characters);
        }
    }
}

// The pointer's picture over a window is read from the cursor theme when a window of the
// process first shows; set on the native window now, it is loaded ahead and kept.
void loadCursor(QWidget& widget) {
    if (QWindow* window = widget.windowHandle()) {
        window->setCursor(widget.cursor());
    }
}

}  // namespace

QtFloatingHUD::QtFloatingHUD(MainLoop& loop, const FileSystemProbe& probe)
    : probe_(probe),
      controller_(std::make_unique<DockedFloatingHUDController>(
          loop, HUDPlatform{windows_, measurer_, screens_, keys_, probe})) {}

void QtFloatingHUD::prepare() {
    controller_->prepareWindows();
    // The X11 connections the bar asks on at each show are opened now.
    X11Compositing::isCompositing();
    X11WindowDecorations::decoratedFrame(QRectF());
    X11ShortcutGrab::digitKeys();
    // Painting a sample row loads the fonts and the icons' pixmaps; the native windows are
    // made, not mapped.
    const auto row = sampleRow(probe_);
    auto* main = windows_.mainBar();
    main->render(row, HUDRowLayout::compute(row, measurer_));
    main->panel().winId();
    loadCursor(main->panel());
    // Every symbol, not only the sample's: a row's symbols depend on its state.
    SymbolIconLoader::prepare(HUDMetrics::symbolSide, main->panel().devicePixelRatioF());
    drawGlyphsOfEveryFont();
    main->container().grab();
    main->render(std::nullopt, HUDRowLayout{});
    if (auto* preview = windows_.previewBar()) {
        preview->render(HUDHoverPreview{"folder.fill", "~/Projects", std::string("Click"), false});
        preview->panel().winId();
        preview->container().grab();
        preview->render(std::nullopt);
    }
}

}  // namespace wayrune
