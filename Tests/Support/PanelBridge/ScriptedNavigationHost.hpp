#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "PanelBridge/Jump/PanelNavigationHost.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"

namespace wayrune {

// The part of the bridge a folder jump leans on, played by a test: it tracks the dialogs
// the test hands it, detects them by scanning, classifying and resolving their explicit
// folder evidence, and records what the jump emits and requests.
class ScriptedNavigationHost final : public PanelNavigationHost {
public:
    ScriptedNavigationHost(FakePanelAXDriver& driver, const WallClock& clock);

    bool running = true;
    PanelBridgeTuning tuningValues;
    double guardInterval = 0.8;
    bool selfDemo = false;
    PanelStateMachine panels{1.0};
    PanelUndoStacks undo;
    TypingGuard guard;
    std::set<Uuid> jumps;
    // The host application every detected dialog is attributed to.
    HostAppInfo hostApp;

    std::vector<PanelEvent> emitted;
    int rescans = 0;
    std::vector<std::string> knownDirectories;  // newest last

    // Detects `window` of `pid` and starts tracking it; its identifier.
    Uuid track(AXWorld::NodeID window, std::int32_t pid, bool isService = false);

    bool isRunning() const override { return running; }
    const PanelBridgeTuning& tuning() const override { return tuningValues; }
    double typingGuardInterval() const override { return guardInterval; }
    bool isSelfDemoPanelActive() const override { return selfDemo; }
    PanelStateMachine& machine() override { return panels; }
    PanelUndoStacks& undoStacks() override { return undo; }
    TypingGuard& typing() override { return guard; }
    std::set<Uuid>& jumpsInProgress() override { return jumps; }
    std::optional<PanelDetection> detect(const AXNodeRef& root,
                                         const AXNodeAttributes& rootAttributes, std::int32_t pid,
                                         bool isService) override;
    std::optional<PanelDetection> redetect(const TrackedPanel& panel) override;
    void recordKnownDirectory(const std::optional<std::string>& path) override;
    void emit(const PanelEvent& event) override { emitted.push_back(event); }
    void scheduleRescan(std::optional<double>) override { ++rescans; }

    // The bridge's stop, as far as a jump can see it.
    void stop();

private:
    FakePanelAXDriver& driver_;
    const WallClock& clock_;
    PanelDirectoryResolver resolver_;
};

// A system Save or Open dialog window of `pid`, showing `folder` through its document URL:
// a name field (Save dialogs) with its base name selected, Save/Open and Cancel buttons.
struct ScriptedFileDialog {
    AXWorld::NodeID window = 0;
    AXWorld::NodeID nameField = 0;  // 0 for an Open dialog
    AXWorld::NodeID list = 0;       // the file list
    AXWorld::NodeID confirm = 0;
    AXWorld::NodeID cancel = 0;

    static ScriptedFileDialog save(AXWorld& world, std::int32_t pid, const std::string& folder,
                                   const std::string& filename = "Report.txt");
    static ScriptedFileDialog open(AXWorld& world, std::int32_t pid, const std::string& folder);
    // The dialog now shows `folder`.
    void show(AXWorld& world, const std::string& folder) const;
};

// A real temporary folder with subfolders, removed again at the end.
class TemporaryFolders {
public:
    explicit TemporaryFolders(const std::vector<std::string>& subfolders);
    ~TemporaryFolders();
    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;

    // The normalised path of a subfolder (or of the root for "").
    std::string path(const std::string& subfolder = "") const;

private:
    std::filesystem::path root_;
};

}  // namespace wayrune
