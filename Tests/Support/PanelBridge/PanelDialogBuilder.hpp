#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/PanelBridge/AXWorld.hpp"

namespace wayrune {

// A system Open or Save dialog on the test desktop, built as the real ones look to the
// Accessibility interface: a name field (Save), a "Tags:" label (Save), a location pop-up,
// a sidebar, the folder's contents, and the confirm and cancel buttons.
struct PanelDialogSpec {
    enum class Kind { open, save };
    // In the panel service's own window, as a sheet of the host's window, or both at once
    // (the two views of one dialog).
    enum class Form { serviceWindow, hostSheet, mirrored };
    // What tells the folder: the window's document URL, list rows carrying file URLs, a
    // column browser (the folder selected in the parent column), or only the pop-up name.
    enum class Evidence { documentURL, listRows, columnBrowser, popUpOnly };

    Kind kind = Kind::save;
    Form form = Form::serviceWindow;
    Evidence evidence = Evidence::listRows;
    std::string directory;           // the folder shown (a real folder for file evidence)
    std::vector<std::string> files;  // names listed in the folder (created when missing)
    std::optional<std::string> popUpName = {};  // default: the folder's last component
    std::string filename = "Untitled.txt";      // Save only
    std::vector<int> selectedRows = {};         // indexes into `files`
    AXRect frame{200, 150, 800, 480};           // Accessibility space
    bool confirmEnabled = true;
    // Where the mirrored host sheet sits relative to the service window.
    double mirrorOffset = 2;
};

struct BuiltPanelDialog {
    using NodeID = AXWorld::NodeID;

    std::int32_t pid = 0;  // the process of `root`
    NodeID root = 0;       // the service window, or the host sheet
    std::optional<std::int32_t> mirrorPID;
    std::optional<NodeID> mirror;  // the host sheet of a mirrored dialog
    std::optional<NodeID> hostWindow;
    std::optional<NodeID> nameField;
    NodeID confirmButton = 0;
    NodeID cancelButton = 0;
    NodeID popUp = 0;
    std::optional<NodeID> list;  // the file list, or the browser's last column list
    AXRect confirmFrame;
    AXRect cancelFrame;

    // The centre of a button, for `AXWorld::userClick`.
    static AXPoint centre(const AXRect& frame) {
        return {frame.x + frame.width / 2, frame.y + frame.height / 2};
    }
};

// Builds the dialog. `servicePID` is the panel-service process (needed for the service
// and mirrored forms); `hostPID` owns the host window (needed for the sheet forms). A
// missing host window is created. Queues the window- or sheet-created notification. A
// service window becomes the remote key window of `hostPID` when one is given.
BuiltPanelDialog buildPanelDialog(AXWorld& world, const PanelDialogSpec& shape,
                                  std::optional<std::int32_t> servicePID,
                                  std::optional<std::int32_t> hostPID,
                                  std::optional<AXWorld::NodeID> hostWindow = std::nullopt);

// The dialog now shows another folder: its evidence and pop-up follow.
void showPanelDirectory(AXWorld& world, const BuiltPanelDialog& dialog,
                        const PanelDialogSpec& shape, const std::string& directory);

// The dialog goes away (both views); the nodes are destroyed.
void closePanelDialog(AXWorld& world, const BuiltPanelDialog& dialog);

}  // namespace wayrune
