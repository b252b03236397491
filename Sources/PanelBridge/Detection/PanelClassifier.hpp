#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "WayruneCore/ActionType.hpp"

namespace wayrune {

// Whether a scanned window is a system Open or Save dialog, and the elements the bridge
// drives in it. Every signal adds a weight to a score and a reason text.
struct PanelClassification {
    PanelActionType action = PanelActionType::unknown;
    bool isFilePanel = false;
    std::int64_t saveScore = 0;
    std::int64_t openScore = 0;
    std::optional<ScannedElement> filenameField;  // Save dialogs only
    std::optional<ScannedElement> confirmButton;
    bool confirmButtonEnabled = false;
    std::optional<ScannedElement> cancelButton;
    std::optional<std::string> pathPopUpValue;
    std::vector<std::string> itemURLs;       // of all visible collections, in order
    std::vector<std::string> directoryURLs;  // of all visible collections, in order
    std::int64_t selectedItemCount = 0;
    std::vector<AXRect> fileListFrames;  // of the visible collections with a frame, in order
    std::vector<std::string> reasons;

    bool operator==(const PanelClassification&) const = default;
};

namespace PanelClassifier {

// Never fails. `fromPanelService`: the window belongs to the open-and-save panel service.
PanelClassification classify(const AXScanResult& scan, bool fromPanelService);
// The displayed value of the dialog's location pop-up: the "where popup" if there is one,
// else the topmost candidate; format and similar option pop-ups never count.
std::optional<std::string> pathPopUpValue(const AXScanResult& scan);
// The Go-to-Folder sheet's path field: the first enabled text field inside a sheet that
// is not a search field and not excluded.
std::optional<ScannedElement> goToField(const AXScanResult& scan,
                                        const std::unordered_set<AXNodeRef>& excluding = {});
// The Go-to-Folder sheet's enabled confirm button inside a sheet.
std::optional<ScannedElement> goToConfirmButton(const AXScanResult& scan);

}  // namespace PanelClassifier

}  // namespace wayrune
