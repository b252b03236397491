#include "PanelBridge/Jump/GoToFolderSearch.hpp"

#include <algorithm>

#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "PanelBridge/Directory/PanelFileSystem.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::string_view searchFieldSubrole = "AXSearchField";

bool isPathFieldRole(std::string_view role) {
    return role == "AXTextField" || role == "AXComboBox";
}

bool isCandidateField(const ScannedElement& field, const std::unordered_set<AXNodeRef>& excluding) {
    return field.attributes.subrole != searchFieldSubrole && field.attributes.enabled &&
           !excluding.contains(field.node);
}

bool contains(const std::vector<ScannedElement>& elements, const AXNodeRef& node) {
    return std::any_of(elements.begin(), elements.end(),
                       [&](const auto& element) { return element.node == node; });
}

}  // namespace

GoToFolderSearch::GoToFolderSearch(PanelAXDriver& driver, AXTreeScanner scanner)
    : driver_(driver),
      scanner_(scanner),
      resolver_(driver.fileSystem()),
      home_(driver.fileSystem().homeDirectory()) {}

std::string GoToFolderSearch::label(const ScannedElement& element) {
    const auto& a = element.attributes;
    if (!a.title.empty())
        return a.title;
    if (!a.description.empty())
        return a.description;
    return a.value.value_or("");
}

std::optional<GoToTarget> GoToFolderSearch::findGoToField(
    const TrackedPanel& panel, const std::unordered_set<AXNodeRef>& excludingFields,
    const std::unordered_set<AXNodeRef>& preExistingWindows,
    const std::unordered_set<AXNodeRef>& trackedRoots) {
    const auto focused = driver_.focusedElement(panel.pid, panel.info.host.pid);
    if (!focused || excludingFields.contains(*focused))
        return std::nullopt;
    const auto attributes = driver_.attributes(*focused);
    if (!attributes.enabled || !isPathFieldRole(attributes.role) ||
        attributes.subrole == searchFieldSubrole) {
        return std::nullopt;  // the keyboard is elsewhere: the sheet is not there yet
    }

    GoToTarget direct{*focused, std::nullopt, std::nullopt, true};
    if (unicode::equalsIgnoringCase(attributes.identifier, "PathTextField"))
        return direct;
    if (const auto parent = driver_.parent(*focused); parent && *parent != panel.key) {
        if (unicode::equalsIgnoringCase(driver_.attributes(*parent).identifier, "GoToWindow")) {
            return direct;
        }
    }

    // A sheet inside the dialog.
    const auto scan = scanner_.scan(panel.key, driver_);
    const bool focusedIsCandidate =
        std::any_of(scan.textFields.begin(), scan.textFields.end(), [&](const auto& field) {
            return field.sheetDepth >= 1 && isCandidateField(field, excludingFields) &&
                   field.node == *focused;
        });
    if (focusedIsCandidate) {
        const bool labelled =
            std::any_of(scan.staticTexts.begin(), scan.staticTexts.end(), [](const auto& text) {
                return text.sheetDepth >= 1 &&
                       PanelLexicon::matches(label(text), PanelLexicon::goToLabels);
            });
        if (labelled) {
            std::optional<AXNodeRef> button;
            if (const auto go = PanelClassifier::goToConfirmButton(scan))
                button = go->node;
            return GoToTarget{*focused, std::nullopt, button, false};
        }
    }

    // A separate window of the dialog's process that appeared after the shortcut.
    for (const auto& window : driver_.windows(panel.pid).value_or(std::vector<AXNodeRef>{})) {
        if (window == panel.key || trackedRoots.contains(window) ||
            preExistingWindows.contains(window)) {
            continue;
        }
        const auto windowScan = scanner_.scan(window, driver_);
        std::vector<ScannedElement> candidates;
        for (const auto& field : windowScan.textFields) {
            if (isCandidateField(field, excludingFields) &&
                isPathFieldRole(field.attributes.role)) {
                candidates.push_back(field);
            }
        }
        if (!contains(candidates, *focused))
            continue;
        const bool labelled = std::any_of(
            windowScan.staticTexts.begin(), windowScan.staticTexts.end(), [](const auto& text) {
                return PanelLexicon::matches(label(text), PanelLexicon::goToLabels);
            });
        if (!labelled)
            continue;
        std::optional<AXNodeRef> button;
        for (const auto& candidate : windowScan.buttons) {
            if (candidate.attributes.enabled &&
                PanelLexicon::matches(candidate.attributes.title, PanelLexicon::goToButtons)) {
                button = candidate.node;
                break;
            }
        }
        return GoToTarget{*focused, window, button, false};
    }
    return std::nullopt;
}

LandingState GoToFolderSearch::verifyLanding(const AXScanResult& scan,
                                             const PanelClassification& classification,
                                             const std::string& target) const {
    // The same existence test as the detection pass, so a landing is judged by the
    // evidence the pass itself would read the dialog's folder from.
    const PanelFileSystem& files = driver_.fileSystem();
    const auto exists = [&files](const std::string& path) { return files.isDirectory(path); };
    const auto resolved = resolver_.resolveExplicit(scan.documentURLs, classification.itemURLs,
                                                    classification.directoryURLs,
                                                    classification.pathPopUpValue, home_, exists);
    if (resolved) {
        return *resolved == target ? LandingState::landed() : LandingState::elsewhere(*resolved);
    }
    if (!classification.pathPopUpValue)
        return LandingState::undetermined();
    const std::string name = unicode::trimWhiteSpace(*classification.pathPopUpValue);
    if (name.empty())
        return LandingState::undetermined();
    if (resolver_.nameMatches(target, name, home_))
        return LandingState::landed();
    return LandingState::elsewhere(name);
}

}  // namespace wayrune
