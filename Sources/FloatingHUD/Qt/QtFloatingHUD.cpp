#include "FloatingHUD/Qt/QtFloatingHUD.hpp"

#include "FloatingHUD/Content/FloatingHUDView.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"
#include "FloatingHUD/Qt/X11Compositing.hpp"
#include "FloatingHUD/Qt/X11ShortcutGrab.hpp"
#include "FloatingHUD/Qt/X11WindowDecorations.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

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

}  // namespace

QtFloatingHUD::QtFloatingHUD(MainLoop& loop, const FileSystemProbe& probe)
    : probe_(probe),
      controller_(std::make_unique<DockedFloatingHUDController>(
          loop, HUDPlatform{windows_, measurer_, screens_, keys_, probe})) {}

void QtFloatingHUD::prepare() {
    controller_->prepareWindows();
    // The theme's icons are read from disk once, then kept.
    for (const auto& entry : SymbolCatalog::entries()) {
        SymbolIconLoader::themeIcon(entry.symbolName);
    }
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
