#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/PanelBridgeModule.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"
#include "Support/PanelBridge/FakeWorkspace.hpp"
#include "Support/PanelBridge/ScriptedNavigationHost.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {

// Readable events in test failures.
inline void PrintTo(const PanelEvent& event, std::ostream* os) {
    const auto id = event.panelID().text().substr(0, 8);
    if (const auto* e = event.get<PanelEvent::Appeared>())
        *os << "appeared(" << id << ", " << e->panel.currentDirectory.value_or("-") << ")";
    else if (const auto* e = event.get<PanelEvent::FrameChanged>())
        *os << "frameChanged(" << id << ", " << e->frame.x << "," << e->frame.y << ")";
    else if (const auto* e = event.get<PanelEvent::DirectoryChanged>())
        *os << "directoryChanged(" << id << ", " << e->directory << ")";
    else if (event.get<PanelEvent::AwaitingSave>())
        *os << "awaitingSave(" << id << ")";
    else if (const auto* e = event.get<PanelEvent::Dismissed>())
        *os << "dismissed(" << id << ", " << (e->confirmed ? "confirmed" : "not confirmed") << ", "
            << e->finalDirectory.value_or("-") << ")";
}

}  // namespace wayrune

namespace wayrune::bridgetest {

// Real seconds since 1970, whole.
inline double realNow() {
    using namespace std::chrono;
    return std::floor(duration<double>(system_clock::now().time_since_epoch()).count());
}

// Sets the modification date of a real file or folder.
inline void setModificationDate(const std::string& path, double secondsSince1970) {
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(secondsSince1970);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The nodes of one scripted system file dialog.
struct DialogNodes {
    AXWorld::NodeID root = 0;
    AXWorld::NodeID nameField = 0;  // 0 for an Open dialog
    AXWorld::NodeID list = 0;
    AXWorld::NodeID confirm = 0;
    AXWorld::NodeID cancel = 0;
};

struct DialogSpec {
    bool save = true;
    std::string folder;
    std::string filename = "notes.txt";
    AXRect frame{200, 100, 800, 500};
    // A sheet of this window instead of a top-level window.
    AXWorld::NodeID sheetOf = 0;
};

// A desktop with this program, an editor in front and, on request, the panel service; a
// bridge over it that records every event. The wall clock runs well ahead of the real
// time, so files the test writes count as new only through the dates it gives them.
struct BridgeFixture : ::testing::Test {
    TemporaryFolders folders{{"Start", "Target", "Other"}};
    VirtualClock clock{realNow() + 1000};
    VirtualLoop loop{clock};
    AXWorld world{loop};
    std::shared_ptr<FakePanelAXDriver> driver = std::make_shared<FakePanelAXDriver>(world);
    FakeWorkspace workspace{world};
    std::int32_t ownPID = world.launch("com.wayrune.app", "Wayrune");
    std::int32_t editor = world.launch("com.example.editor", "Editor");
    std::unique_ptr<AXPanelBridge> bridge;
    std::vector<PanelEvent> events;

    void SetUp() override { world.activate(editor); }

    void TearDown() override {
        // Cancelled tasks wake on the loop and end there before it goes.
        bridge.reset();
        loop.runUntilIdle();
    }

    void makeBridge(PanelBridgeTuning tuning = {}, bool withWorkspace = true) {
        AXPanelBridgeOptions options;
        options.tuning = tuning;
        options.worker = std::make_shared<InlineWorkerExecutor>();
        options.selfPID = ownPID;
        bridge = std::make_unique<AXPanelBridge>(
            loop, clock, driver,
            withWorkspace ? std::make_unique<NSWorkspaceEventSource>(workspace) : nullptr, options);
        bridge->setEventHandler([this](const PanelEvent& event) { events.push_back(event); });
    }

    void start() {
        if (!bridge)
            makeBridge();
        bridge->start();
        // The workspace's notifications and the passes they ask for settle.
        loop.advance(0.3);
    }

    std::int32_t launchService(const std::string& hostName = "Editor") {
        AXWorld::ProcessOptions options;
        options.regular = false;
        return world.launch(std::string(PanelBridgeModule::panelServiceBundleID),
                            "Open and Save Panel Service (" + hostName + ")", options);
    }

    // A document window of the editor that is not a dialog.
    AXWorld::NodeID documentWindow(std::int32_t pid) {
        return world.add(pid, 0,
                         {.role = "AXWindow",
                          .subrole = "AXStandardWindow",
                          .title = "Untitled",
                          .frame = AXRect{100, 50, 1000, 700}});
    }

    // A system Open or Save dialog of `pid` showing `shape.folder` through its document URL,
    // with the Cancel and Save/Open buttons at its lower edge.
    DialogNodes dialog(std::int32_t pid, DialogSpec shape) {
        DialogNodes d;
        AXWorld::NodeSpec root{.role = shape.sheetOf ? "AXSheet" : "AXWindow",
                               .subrole = shape.sheetOf ? "" : "AXDialog",
                               .title = shape.save ? "Save" : "Open",
                               .identifier = shape.save ? "save-panel" : "open-panel",
                               .frame = shape.frame};
        if (!shape.folder.empty())
            root.document = "file://" + shape.folder + "/";
        d.root = shape.sheetOf ? world.addSheet(pid, shape.sheetOf, root) : world.add(pid, 0, root);
        if (shape.save) {
            world.add(pid, d.root, {.role = "AXStaticText", .value = "Save As:"});
            d.nameField = world.add(pid, d.root,
                                    {.role = "AXTextField",
                                     .identifier = "saveAsNameTextField",
                                     .value = shape.filename});
        }
        const auto& f = shape.frame;
        d.list = world.add(pid, d.root,
                           {.role = "AXOutline",
                            .description = "list view",
                            .frame = AXRect{f.x + 150, f.y + 60, f.width - 170, f.height - 120}});
        d.cancel = world.add(pid, d.root,
                             {.role = "AXButton",
                              .title = "Cancel",
                              .frame = AXRect{f.x + f.width - 200, f.y + f.height - 40, 80, 30}});
        d.confirm = world.add(pid, d.root,
                              {.role = "AXButton",
                               .title = shape.save ? "Save" : "Open",
                               .frame = AXRect{f.x + f.width - 100, f.y + f.height - 40, 80, 30}});
        if (!shape.sheetOf)
            world.announceWindow(d.root);
        return d;
    }

    // The middle of a node's frame, where a click lands on it.
    AXPoint centre(AXWorld::NodeID node) const {
        const auto origin = std::get<AXPoint>(*world.attribute(node, "AXPosition"));
        const auto size = std::get<AXSize>(*world.attribute(node, "AXSize"));
        return {origin.x + size.width / 2, origin.y + size.height / 2};
    }

    // Writes a file into a real folder at a virtual date, and dates the folder with it.
    void writeFile(const std::string& folder, const std::string& name,
                   std::optional<double> at = std::nullopt) {
        const auto path = folder + "/" + name;
        std::ofstream(path) << "saved";
        setModificationDate(path, at.value_or(clock.now()));
        setModificationDate(folder, at.value_or(clock.now()));
    }

    // Events of one case, in order.
    template <class Case>
    std::vector<Case> eventsOf() const {
        std::vector<Case> found;
        for (const auto& event : events) {
            if (const auto* payload = event.get<Case>())
                found.push_back(*payload);
        }
        return found;
    }

    Uuid onlyAppearedID() const {
        const auto appeared = eventsOf<PanelEvent::Appeared>();
        EXPECT_EQ(appeared.size(), 1u);
        return appeared.empty() ? Uuid{} : appeared.front().panel.id;
    }
};

}  // namespace wayrune::bridgetest
