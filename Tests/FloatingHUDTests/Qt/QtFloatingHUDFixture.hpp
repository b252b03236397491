#pragma once

#include <gtest/gtest.h>
#include <QApplication>

#include "FloatingHUD/Qt/QtFloatingHUD.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {

// The real bar on the offscreen platform, driven on a virtual main loop.
class QtFloatingHUDTest : public testing::Test {
protected:
    using Source = FolderCandidate::Source;

    QtFloatingHUDTest() {
        probe.addDirectory("/Users/me/Projects").addDirectory("/Users/me/Desktop");
        hud.controller().setActionHandler([this](const HUDAction& a) { actions.push_back(a); });
        state.panelID = SequentialUuidGenerator::uuidNumber(9);
        state.action = PanelActionType::save;
        state.contextLabel = "example.com";
        state.contextKey = ContextKey::domain("example.com");
        state.decision = TriggerDecision::autoJump;
        state.recentFolders = {folder("/Users/me/Projects"), folder("/Users/me/Desktop"),
                               folder("/Users/me/Gone", false)};
    }
    ~QtFloatingHUDTest() override { hud.controller().hide(); }

    static FolderCandidate folder(const std::string& path, bool available = true) {
        return {path, std::nullopt, Source::recent, ConfidenceTier::low, available};
    }

    // Runs the loop's posted work and Qt's events until both are quiet.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            loop.runUntilIdle();
            QApplication::processEvents();
        }
    }

    void show(const HUDState& s) {
        hud.controller().show(s, dialog, AppSettings::HUDEdge::bottom);
        settle();
    }

    QtMainBarWindow& main() { return *hud.windows().mainBar(); }
    QtPreviewBarWindow& preview() { return *hud.windows().previewBar(); }

    VirtualLoop loop;
    FakeFileSystemProbe probe;
    QtFloatingHUD hud{loop, probe};
    std::vector<HUDAction> actions;
    HUDState state;
    PanelRect dialog{100, 300, 600, 250};
};

}  // namespace wayrune
