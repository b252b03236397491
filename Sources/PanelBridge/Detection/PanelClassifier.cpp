#include "PanelBridge/Detection/PanelClassifier.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune::PanelClassifier {

namespace {

using Elements = std::vector<const ScannedElement*>;

using unicode::equalsIgnoringCase;

Elements topLevel(const std::vector<ScannedElement>& list) {
    Elements result;
    for (const auto& element : list) {
        if (element.sheetDepth == 0)
            result.push_back(&element);
    }
    return result;
}

bool anyTextMatches(const ScannedElement& e, const std::vector<std::string_view>& labels) {
    const auto& a = e.attributes;
    return PanelLexicon::matches(a.title, labels) || PanelLexicon::matches(a.description, labels) ||
           PanelLexicon::matches(a.placeholder, labels);
}

bool titleOrDescriptionMatches(const ScannedElement& e,
                               const std::vector<std::string_view>& labels) {
    return PanelLexicon::matches(e.attributes.title, labels) ||
           PanelLexicon::matches(e.attributes.description, labels);
}

std::string textOf(const ScannedElement& e) {
    return e.attributes.value.value_or(e.attributes.title);
}

template <class Predicate>
const ScannedElement* firstWhere(const Elements& list, Predicate predicate) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto* e) { return predicate(*e); });
    return found == list.end() ? nullptr : *found;
}

std::optional<ScannedElement> copy(const ScannedElement* e) {
    if (!e)
        return std::nullopt;
    return *e;
}

}  // namespace

std::optional<std::string> pathPopUpValue(const AXScanResult& scan) {
    Elements candidates;
    for (const auto* e : topLevel(scan.popUpButtons)) {
        const auto& a = e->attributes;
        if (!a.value || a.value->empty())
            continue;
        const auto label = unicode::lowercased(a.title + " " + a.description);
        const bool isOption = std::any_of(
            PanelLexicon::nonPathPopUpHints.begin(), PanelLexicon::nonPathPopUpHints.end(),
            [&](std::string_view hint) { return label.find(hint) != std::string::npos; });
        if (!isOption)
            candidates.push_back(e);
    }
    for (const auto* e : candidates) {
        if (equalsIgnoringCase(e->attributes.identifier, "where popup"))
            return e->attributes.value;
    }
    // A system dialog names its location pop-up; its other pop-ups are options (an
    // editor's "Current Locale (UTF-8)"), and a GTK dialog shows its folder in a path bar
    // instead. Taken for the location, an option's text matches no folder.
    const bool systemPanel = SystemFilePanel::identifiers().contains(
        unicode::lowercased(scan.rootAttributes.identifier));
    if (candidates.empty() || systemPanel)
        return std::nullopt;
    // A top edge that is no number sorts like a missing frame: NaN would break the order.
    const auto top = [](const ScannedElement* e) {
        const auto& frame = e->attributes.frame;
        return frame && !std::isnan(frame->y) ? frame->y : std::numeric_limits<double>::max();
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const auto* a, const auto* b) { return top(a) < top(b); });
    return candidates.front()->attributes.value;
}

std::optional<ScannedElement> goToField(const AXScanResult& scan,
                                        const std::unordered_set<AXNodeRef>& excluding) {
    for (const auto& e : scan.textFields) {
        if (e.sheetDepth > 0 && e.attributes.subrole != "AXSearchField" &&
            !excluding.contains(e.node) && e.attributes.enabled) {
            return e;
        }
    }
    return std::nullopt;
}

std::optional<ScannedElement> goToConfirmButton(const AXScanResult& scan) {
    for (const auto& e : scan.buttons) {
        if (e.sheetDepth > 0 && e.attributes.enabled &&
            PanelLexicon::matches(e.attributes.title, PanelLexicon::goToButtons)) {
            return e;
        }
    }
    return std::nullopt;
}

PanelClassification classify(const AXScanResult& scan, bool fromPanelService) {
    PanelClassification result;
    const auto add = [&](std::int64_t& score, std::int64_t weight, std::string reason) {
        score += weight;
        result.reasons.push_back(std::move(reason));
    };

    // The controls of the dialog itself, not of a sheet on it.
    const auto buttons = topLevel(scan.buttons);
    Elements fields;
    for (const auto* e : topLevel(scan.textFields)) {
        if (e->attributes.subrole != "AXSearchField" && e->attributes.role != "AXTextArea") {
            fields.push_back(e);
        }
    }
    const auto texts = topLevel(scan.staticTexts);
    const auto isTagsField = [](const ScannedElement& e) {
        return anyTextMatches(e, PanelLexicon::tagsLabels) ||
               unicode::lowercased(e.attributes.identifier).find("tag") != std::string::npos;
    };
    Elements nameCandidates;
    for (const auto* e : fields) {
        if (!isTagsField(*e))
            nameCandidates.push_back(e);
    }

    // The name field the system marks with its identifier.
    const auto* identifiedField = firstWhere(fields, [](const ScannedElement& e) {
        return std::any_of(PanelLexicon::filenameFieldIdentifiers.begin(),
                           PanelLexicon::filenameFieldIdentifiers.end(), [&](std::string_view id) {
                               return equalsIgnoringCase(e.attributes.identifier, id);
                           });
    });
    if (identifiedField)
        add(result.saveScore, 4, "save:name-field-identifier");

    // Name fields found by their labels.
    const auto* labelledField = firstWhere(nameCandidates, [](const ScannedElement& e) {
        return anyTextMatches(e, PanelLexicon::filenameLabels);
    });
    const auto* genericField = firstWhere(nameCandidates, [](const ScannedElement& e) {
        return anyTextMatches(e, PanelLexicon::genericNameLabels);
    });
    const bool filenameLabelText =
        firstWhere(texts, [](const ScannedElement& e) {
            return PanelLexicon::matches(textOf(e), PanelLexicon::filenameLabels);
        }) != nullptr;

    // Labels only a Save dialog shows.
    const bool anyTagsField = firstWhere(fields, isTagsField) != nullptr;
    const bool saveLabelText =
        firstWhere(texts, [](const ScannedElement& e) {
            return PanelLexicon::matches(textOf(e), PanelLexicon::saveLabels);
        }) != nullptr;
    if (labelledField || anyTagsField || saveLabelText)
        add(result.saveScore, 2, "save:label");

    // The buttons.
    const auto* saveButton = firstWhere(buttons, [](const ScannedElement& e) {
        return titleOrDescriptionMatches(e, PanelLexicon::saveButtons);
    });
    const auto* openButton = firstWhere(buttons, [](const ScannedElement& e) {
        return titleOrDescriptionMatches(e, PanelLexicon::openButtons);
    });
    const auto* cancelButton = firstWhere(buttons, [](const ScannedElement& e) {
        return equalsIgnoringCase(e.attributes.identifier, "CancelButton") ||
               titleOrDescriptionMatches(e, PanelLexicon::cancelButtons);
    });
    const auto* okButton = firstWhere(buttons, [](const ScannedElement& e) {
        return equalsIgnoringCase(e.attributes.identifier, "OKButton");
    });

    // Button, title and field signals.
    if (saveButton)
        add(result.saveScore, 2, "save:button");
    if (openButton)
        add(result.openScore, 2, "open:button");
    const auto& rootTitle = scan.rootAttributes.title;
    if (PanelLexicon::titleMatches(rootTitle, PanelLexicon::saveTitles))
        add(result.saveScore, 1, "save:title");
    if (PanelLexicon::titleMatches(rootTitle, PanelLexicon::openTitles))
        add(result.openScore, 1, "open:title");
    if (!fields.empty()) {
        add(result.saveScore, 1, "save:text-field");
    } else if (saveButton || openButton) {
        add(result.openScore, 1, "open:no-text-field");
    }

    // Further evidence.
    std::vector<const CollectionSample*> visible;
    for (const auto& c : scan.collections) {
        if (c.sheetDepth == 0 && !c.looksLikeSidebar())
            visible.push_back(&c);
    }
    result.pathPopUpValue = pathPopUpValue(scan);
    const bool searchField = firstWhere(topLevel(scan.textFields), [](const ScannedElement& e) {
                                 return e.attributes.subrole == "AXSearchField";
                             }) != nullptr;
    const auto rootIdentifier = unicode::lowercased(scan.rootAttributes.identifier);
    const bool systemIdentifier = SystemFilePanel::identifiers().contains(rootIdentifier);
    const bool wherePopUp = firstWhere(topLevel(scan.popUpButtons), [](const ScannedElement& e) {
                                return equalsIgnoringCase(e.attributes.identifier, "where popup");
                            }) != nullptr;

    // The system's own controls.
    bool systemControls = false;
    if (okButton && (cancelButton || fromPanelService) &&
        (wherePopUp || (systemIdentifier && !visible.empty()))) {
        systemControls = true;
        if (identifiedField || labelledField ||
            (!nameCandidates.empty() && rootIdentifier.find("save") != std::string::npos)) {
            add(result.saveScore, 5, "save:system-controls");
        } else if (!visible.empty() && nameCandidates.empty()) {
            add(result.openScore, 5, "open:system-controls");
        }
    }

    // The decision, and the button that confirms it.
    if (result.saveScore >= 2 && result.saveScore > result.openScore) {
        result.action = PanelActionType::save;
    } else if (result.openScore >= 2 && result.openScore > result.saveScore) {
        result.action = PanelActionType::open;
    }
    const ScannedElement* confirm = nullptr;
    if (result.action == PanelActionType::save)
        confirm = okButton ? okButton : saveButton;
    if (result.action == PanelActionType::open)
        confirm = okButton ? okButton : openButton;

    // Whether it is a file dialog at all.
    const bool auxiliary =
        PanelLexicon::titleMatches(rootTitle, PanelLexicon::auxiliaryDialogLabels) ||
        firstWhere(texts, [](const ScannedElement& e) {
            return PanelLexicon::matches(textOf(e), PanelLexicon::auxiliaryDialogLabels);
        }) != nullptr;
    if (auxiliary || result.action == PanelActionType::unknown) {
        result.isFilePanel = false;
    } else if (fromPanelService) {
        result.isFilePanel =
            (!scan.collections.empty() || identifiedField || result.pathPopUpValue) &&
            (confirm || identifiedField);
    } else if (systemControls) {
        result.isFilePanel = cancelButton || identifiedField;
    } else {
        const bool hasSidebar = std::any_of(scan.collections.begin(), scan.collections.end(),
                                            [](const auto& c) { return c.looksLikeSidebar(); });
        const bool fileEvidence =
            identifiedField ||
            std::any_of(scan.documentURLs.begin(), scan.documentURLs.end(),
                        [](const auto& url) { return url.starts_with("file:"); }) ||
            std::any_of(
                scan.collections.begin(), scan.collections.end(),
                [](const auto& c) { return !c.itemURLs.empty() || !c.directoryURLs.empty(); }) ||
            (!visible.empty() && (result.pathPopUpValue || searchField)) ||
            ((labelledField || filenameLabelText) && result.pathPopUpValue) ||
            (hasSidebar && !visible.empty());
        result.isFilePanel = fileEvidence && (cancelButton || identifiedField);
    }

    // The file-name field.
    if (result.action == PanelActionType::save) {
        const ScannedElement* field = identifiedField ? identifiedField
                                      : labelledField ? labelledField
                                      : genericField
                                          ? genericField
                                          : firstWhere(nameCandidates, [](const ScannedElement& e) {
                                                return e.attributes.role == "AXTextField";
                                            });
        result.filenameField = copy(field);
    }

    // Collection evidence and the confirm button's state.
    for (const auto* c : visible) {
        result.itemURLs.insert(result.itemURLs.end(), c->itemURLs.begin(), c->itemURLs.end());
        result.directoryURLs.insert(result.directoryURLs.end(), c->directoryURLs.begin(),
                                    c->directoryURLs.end());
        result.selectedItemCount = std::max(result.selectedItemCount, c->selectedCount);
        if (c->frame && !c->frame->isEmpty())
            result.fileListFrames.push_back(*c->frame);
    }
    result.confirmButton = copy(confirm);
    result.confirmButtonEnabled = confirm && confirm->attributes.enabled;
    result.cancelButton = copy(cancelButton);
    return result;
}

}  // namespace wayrune::PanelClassifier
