#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "LinuxAccessibility/Toolkits/Gtk4Toolkit.hpp"
#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"
#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

std::optional<std::string> RecognisedDialog::identifierOf(AtspiNode node) const {
    if (node == 0)
        return std::nullopt;
    if (node == window) {
        return std::string(save ? ToolkitDialogs::savePanelIdentifier
                                : ToolkitDialogs::openPanelIdentifier);
    }
    if (node == okButton)
        return std::string(ToolkitDialogs::okButtonIdentifier);
    if (node == cancelButton)
        return std::string(ToolkitDialogs::cancelButtonIdentifier);
    if (save && node == nameField)
        return std::string(ToolkitDialogs::nameFieldIdentifier);
    if (node == lookIn)
        return std::string(ToolkitDialogs::locationPopUpIdentifier);
    return std::nullopt;
}

std::optional<std::string> RecognisedDialog::descriptionOf(AtspiNode node) const {
    if (node != 0 && node == sidebar)
        return std::string(ToolkitDialogs::sidebarDescription);
    return std::nullopt;
}

namespace ToolkitDialogs {

namespace {

constexpr std::size_t maxOutlineNodes = 300;
constexpr int maxOutlineDepth = 16;

// One shown object of the dialog, as the recognisers look at it.
struct OutlineNode {
    AtspiNode node = 0;
    AtspiNode parent = 0;
    std::string role;
    std::string name;
    AccessibleStates states;
};

// The shown part of a dialog's tree, in depth-first order, without the contents of
// lists, tables, menus and combo boxes (the file list alone can hold thousands).
class Outline {
public:
    // `gtk4`: the objects carry no SHOWING state (see `Gtk4Toolkit`).
    Outline(AtspiSource& source, AtspiNode window, bool gtk4) : gtk4(gtk4) {
        visit(source, window, 0, 0);
    }

    const std::vector<OutlineNode>& nodes() const { return list; }

    std::vector<const OutlineNode*> withRole(std::string_view role) const {
        std::vector<const OutlineNode*> result;
        for (const auto& node : list) {
            if (node.role == role)
                result.push_back(&node);
        }
        return result;
    }
    std::vector<const OutlineNode*> childrenOf(AtspiNode parent) const {
        std::vector<const OutlineNode*> result;
        for (const auto& node : list) {
            if (node.parent == parent && node.node != parent)
                result.push_back(&node);
        }
        return result;
    }
    bool isWithin(AtspiNode node, AtspiNode ancestor) const {
        for (int guard = 0; node != 0 && guard < maxOutlineDepth + 2; ++guard) {
            if (node == ancestor)
                return true;
            const auto found = parents.find(node);
            if (found == parents.end())
                return false;
            node = found->second;
        }
        return false;
    }

private:
    static bool isLeafContainer(std::string_view role) {
        return AXVocabulary::isCollectionRole(role) || role == "menu" || role == "menu bar" ||
               role == "combo box" || role == "popup menu" || role == "document web";
    }

    void visit(AtspiSource& source, AtspiNode node, AtspiNode parent, int depth) {
        if (list.size() >= maxOutlineNodes || depth > maxOutlineDepth)
            return;
        OutlineNode entry{node, parent, source.role(node), source.name(node), source.states(node)};
        const bool shown = gtk4 ? Gtk4Toolkit::isShown(source, node, entry.states)
                                : entry.states.has(AccessibleState::showing);
        if (depth > 0 && !shown)
            return;
        const bool leaf = isLeafContainer(entry.role) && depth > 0;
        list.push_back(entry);
        parents[node] = parent;
        if (leaf)
            return;
        const auto count = std::min(source.childCount(node), 200);
        for (std::int32_t i = 0; i < count; ++i) {
            if (const auto child = source.childAt(node, i))
                visit(source, child, node, depth + 1);
        }
    }

    bool gtk4 = false;
    std::vector<OutlineNode> list;
    std::unordered_map<AtspiNode, AtspiNode> parents;
};

bool isPushButton(const OutlineNode& node) {
    return node.role == "push button" || node.role == "button";
}

bool isEditableText(const OutlineNode& node) {
    return AXVocabulary::isTextRole(node.role) && node.states.has(AccessibleState::editable);
}

bool matches(const std::function<bool(std::string_view)>& predicate, std::string_view label) {
    return predicate && predicate(AXVocabulary::cleanLabel(label));
}

// The container of GTK 3's path buttons: the object with the most toggle buttons among its
// children, one of them checked. The "Create Folder" toggle sits beside that container,
// and the path buttons' labels are display names (translated, the home folder's base
// name), so they are found by shape, never by their words.
AtspiNode gtk3PathBar(const Outline& outline) {
    std::unordered_map<AtspiNode, std::pair<int, bool>> counts;  // toggles, any checked
    std::unordered_map<AtspiNode, int> pushButtons;
    for (const auto& node : outline.nodes()) {
        if (node.role == "toggle button") {
            auto& entry = counts[node.parent];
            ++entry.first;
            entry.second = entry.second || node.states.has(AccessibleState::checked);
        } else if (isPushButton(node)) {
            ++pushButtons[node.parent];
        }
    }
    AtspiNode best = 0;
    int bestScore = 0;
    for (const auto& [parent, entry] : counts) {
        if (!entry.second)
            continue;
        const int score = entry.first * 2 + pushButtons[parent];
        if (score > bestScore) {
            best = parent;
            bestScore = score;
        }
    }
    return best;
}

// The places list: the first list inside the first pane of a split pane.
AtspiNode firstPaneList(const Outline& outline) {
    for (const auto* split : outline.withRole("split pane")) {
        const auto panes = outline.childrenOf(split->node);
        if (panes.empty())
            continue;
        for (const auto& node : outline.nodes()) {
            if (AXVocabulary::isCollectionRole(node.role) &&
                outline.isWithin(node.node, panes.front()->node)) {
                return node.node;
            }
        }
    }
    return 0;
}

using ButtonPair = std::pair<AtspiNode, AtspiNode>;  // accept, cancel; 0 when not found

// GTK's default button is the accept button; the cancel button sits beside it.
ButtonPair gtk3Buttons(const Outline& outline) {
    const OutlineNode* ok = nullptr;
    for (const auto& node : outline.nodes()) {
        if (isPushButton(node) && node.states.has(AccessibleState::isDefault)) {
            ok = &node;
            break;
        }
    }
    if (!ok)
        return {};
    for (const auto* sibling : outline.childrenOf(ok->parent)) {
        if (isPushButton(*sibling) && sibling->node != ok->node)
            return {ok->node, sibling->node};
    }
    return {ok->node, 0};
}

// Chromium marks no default button in its Save dialog and marks Cancel in its Open
// dialog, so its buttons are told apart by their words and, where the words are not
// known, by GTK's order in the button row: the accept button last.
ButtonPair chromiumButtons(const Outline& outline, const DialogWords& words) {
    for (const auto& node : outline.nodes()) {
        if (!isPushButton(node) || !matches(words.isCancelButton, node.name))
            continue;
        for (const auto* sibling : outline.childrenOf(node.parent)) {
            if (isPushButton(*sibling) && sibling->node != node.node &&
                (matches(words.isSaveButton, sibling->name) ||
                 matches(words.isOpenButton, sibling->name))) {
                return {sibling->node, node.node};
            }
        }
    }
    ButtonPair found;
    for (const auto& node : outline.nodes()) {
        if (!isPushButton(node))
            continue;
        const auto row = outline.childrenOf(node.parent);
        std::vector<const OutlineNode*> buttons;
        std::copy_if(row.begin(), row.end(), std::back_inserter(buttons),
                     [](const auto* s) { return isPushButton(*s); });
        if (buttons.size() == 2 && buttons.back()->node == node.node)
            found = {buttons.back()->node, buttons.front()->node};
    }
    return found;
}

std::optional<RecognisedDialog> recogniseGtk3(const Outline& outline, AtspiNode window,
                                              bool chromium, const DialogWords& words) {
    const auto choosers = outline.withRole("file chooser");
    const auto inner = std::find_if(choosers.begin(), choosers.end(),
                                    [&](const auto* node) { return node->node != window; });
    if (inner == choosers.end())
        return std::nullopt;
    RecognisedDialog dialog;
    dialog.toolkit = chromium ? DialogToolkit::chromium : DialogToolkit::gtk3;
    dialog.window = window;
    // The Save dialog's name field is an editable text beside its "Name:" label; the Open
    // dialog's location entry has no label beside it.
    for (const auto& node : outline.nodes()) {
        if (!isEditableText(node) || !outline.isWithin(node.node, (*inner)->node))
            continue;
        const auto siblings = outline.childrenOf(node.parent);
        if (std::any_of(siblings.begin(), siblings.end(),
                        [](const auto* s) { return AXVocabulary::isStaticTextRole(s->role); })) {
            dialog.nameField = node.node;
            dialog.save = true;
            break;
        }
    }
    const auto [ok, cancel] = chromium ? chromiumButtons(outline, words) : gtk3Buttons(outline);
    if (!ok)
        return std::nullopt;
    dialog.okButton = ok;
    dialog.cancelButton = cancel;
    dialog.sidebar = firstPaneList(outline);
    dialog.pathBar = gtk3PathBar(outline);
    return dialog;
}

// The accept and cancel buttons of a dialog whose buttons are told apart by their words.
bool findButtonsByWords(const Outline& outline, const DialogWords& words,
                        RecognisedDialog& dialog) {
    const OutlineNode* accept = nullptr;
    for (const auto& node : outline.nodes()) {
        if (!isPushButton(node))
            continue;
        if (!dialog.cancelButton && matches(words.isCancelButton, node.name)) {
            dialog.cancelButton = node.node;
        } else if (!accept && (matches(words.isSaveButton, node.name) ||
                               matches(words.isOpenButton, node.name))) {
            accept = &node;
        }
    }
    // A default button outranks word matches: it is the one Return presses.
    for (const auto& node : outline.nodes()) {
        if (isPushButton(node) && node.states.has(AccessibleState::isDefault) &&
            node.node != dialog.cancelButton) {
            accept = &node;
            break;
        }
    }
    if (!accept || !dialog.cancelButton)
        return false;
    dialog.okButton = accept->node;
    dialog.save = matches(words.isSaveButton, accept->name);
    return true;
}

// The mode a dialog states itself, when it does.
std::optional<bool> statedSaveMode(AtspiSource& source, AtspiNode window) {
    const auto attributes = source.attributes(window);
    const auto found = attributes.find(std::string(acceptModeAttribute));
    if (found == attributes.end())
        return std::nullopt;
    if (found->second == acceptModeSave)
        return true;
    if (found->second == acceptModeOpen)
        return false;
    return std::nullopt;
}

std::optional<RecognisedDialog> recogniseQt(AtspiSource& source, const Outline& outline,
                                            AtspiNode window, const DialogWords& words) {
    RecognisedDialog dialog;
    dialog.toolkit = DialogToolkit::qt;
    dialog.window = window;
    for (const auto* combo : outline.withRole("combo box")) {
        if (!combo->states.has(AccessibleState::editable) && combo->name.starts_with('/')) {
            dialog.lookIn = combo->node;
            break;
        }
    }
    if (!dialog.lookIn || !findButtonsByWords(outline, words, dialog))
        return std::nullopt;
    // An accept button relabelled by the application ("Demo Only") names neither mode;
    // a dialog that states its mode is taken at its word.
    const bool decidedByWords = [&] {
        const auto label = source.name(dialog.okButton);
        return matches(words.isSaveButton, label) || matches(words.isOpenButton, label);
    }();
    if (!decidedByWords) {
        if (const auto save = statedSaveMode(source, window))
            dialog.save = *save;
    }
    for (const auto& node : outline.nodes()) {
        if (isEditableText(node)) {
            dialog.nameField = node.node;
            break;
        }
    }
    for (const auto& node : outline.nodes()) {
        if (AXVocabulary::isCollectionRole(node.role) &&
            unicode::lowercased(node.name).find("sidebar") != std::string::npos) {
            dialog.sidebar = node.node;
            break;
        }
    }
    if (!dialog.nameField)
        return std::nullopt;
    return dialog;
}

// Whether any push or toggle button among a container's children, shown or not, is
// pressed.
bool hasPressedButton(AtspiSource& source, AtspiNode container) {
    const auto count = std::min(source.childCount(container), 256);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = source.childAt(container, i);
        if (!child)
            continue;
        const auto role = source.role(child);
        if ((role == "push button" || role == "toggle button") &&
            source.states(child).has(AccessibleState::pressed)) {
            return true;
        }
    }
    return false;
}

// GTK 4's path bar: the container whose buttons include a pressed one (the current
// folder) and hold a label or an icon each. Its buttons are named after their widget type,
// their labels are display names (the home folder's base name, translated special
// folders), so the bar is found by shape. When the path is wider than the bar, GTK may
// leave the pressed button scrolled out, kept without a size, so it is not in the outline:
// the containers of shown buttons are then asked for a pressed one among all their
// children.
AtspiNode gtk4PathBar(AtspiSource& source, const Outline& outline) {
    std::unordered_map<AtspiNode, std::pair<int, bool>> counts;  // buttons, any pressed
    for (const auto& node : outline.nodes()) {
        if (!isPushButton(node) && node.role != "toggle button")
            continue;
        auto& entry = counts[node.parent];
        ++entry.first;
        entry.second = entry.second || node.states.has(AccessibleState::pressed);
    }
    AtspiNode best = 0;
    int most = 0;
    for (const auto& [parent, entry] : counts) {
        if (entry.second && entry.first > most) {
            best = parent;
            most = entry.first;
        }
    }
    if (best)
        return best;
    for (const auto& [parent, entry] : counts) {
        if (entry.first > most && hasPressedButton(source, parent)) {
            best = parent;
            most = entry.first;
        }
    }
    return best;
}

// The places list: the first list in the first pane of GTK 4's paned container (a filler,
// where GTK 3 has a split pane).
AtspiNode gtk4Sidebar(const Outline& outline) {
    for (const auto& pane : outline.nodes()) {
        if (pane.role != "filler" && pane.role != "split pane")
            continue;
        const auto panes = outline.childrenOf(pane.node);
        if (panes.size() < 2)
            continue;
        for (const auto& node : outline.nodes()) {
            if (AXVocabulary::isCollectionRole(node.role) &&
                outline.isWithin(node.node, panes.front()->node)) {
                return node.node;
            }
        }
    }
    return 0;
}

std::optional<RecognisedDialog> recogniseGtk4(AtspiSource& source, const Outline& outline,
                                              AtspiNode window, const DialogWords& words) {
    RecognisedDialog dialog;
    dialog.toolkit = DialogToolkit::gtk4;
    dialog.window = window;
    dialog.pathBar = gtk4PathBar(source, outline);
    if (!dialog.pathBar || !findButtonsByWords(outline, words, dialog))
        return std::nullopt;
    if (dialog.save) {
        // The name field sits above the chooser, beside its "Name:" label; the search
        // entry of the folder view is not labelled.
        for (const auto& node : outline.nodes()) {
            if (!isEditableText(node))
                continue;
            const auto siblings = outline.childrenOf(node.parent);
            if (std::any_of(siblings.begin(), siblings.end(), [](const auto* sibling) {
                    return AXVocabulary::isStaticTextRole(sibling->role);
                })) {
                dialog.nameField = node.node;
                break;
            }
        }
        if (!dialog.nameField)
            return std::nullopt;
    }
    dialog.sidebar = gtk4Sidebar(outline);
    return dialog;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string path;
    for (std::size_t i = from; i < to; ++i)
        path += "/" + parts[i];
    return path.empty() ? "/" : path;
}

// The first candidate path the file system confirms as a folder.
std::optional<std::string> firstDirectory(
    const std::vector<std::string>& candidates,
    const std::function<bool(const std::string&)>& isDirectory) {
    for (const auto& candidate : candidates) {
        if (isDirectory(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The components from the root down to the current folder, root label first.
std::optional<std::vector<std::string>> gtk3Components(AtspiSource& source, AtspiNode pathBar) {
    const auto states = source.states(pathBar);
    if (states.has(AccessibleState::defunct) || !states.has(AccessibleState::showing))
        return std::nullopt;
    // Listed deepest first; deeper buttons left from earlier navigation come before the
    // checked one, and the last button is the root.
    std::vector<std::string> labels;
    std::optional<std::size_t> checked;
    const auto count = std::min(source.childCount(pathBar), 256);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = source.childAt(pathBar, i);
        if (!child || source.role(child) != "toggle button")
            continue;
        if (!checked && source.states(child).has(AccessibleState::checked))
            checked = labels.size();
        labels.push_back(source.name(child));
    }
    if (!checked)
        return std::nullopt;
    std::vector<std::string> components(labels.begin() + static_cast<std::ptrdiff_t>(*checked),
                                        labels.end());
    std::reverse(components.begin(), components.end());
    return components;
}

// The first label among an object's first descendants (a path button holds its label
// directly, or beside an icon in a box); 0 for none.
AtspiNode labelWithin(AtspiSource& source, AtspiNode node, int depth = 0) {
    const auto count = std::min(source.childCount(node), 8);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = source.childAt(node, i);
        if (!child)
            continue;
        if (source.role(child) == "label")
            return child;
        if (depth < 2) {
            if (const auto found = labelWithin(source, child, depth + 1))
                return found;
        }
    }
    return 0;
}

std::optional<std::vector<std::string>> gtk4Components(AtspiSource& source, AtspiNode pathBar) {
    // The location entry takes the bar's place in the same stack: the bar is then kept
    // without a size, and what it shows is no longer the folder.
    const auto states = source.states(pathBar);
    if (states.has(AccessibleState::defunct) || !Gtk4Toolkit::isShown(source, pathBar, states))
        return std::nullopt;
    // Listed root first up to the pressed button, which is the current folder; buttons
    // after it are kept from earlier, deeper folders. The root shows only an icon, and
    // the buttons above the home folder are there without a size.
    std::vector<std::string> components{""};
    const auto count = std::min(source.childCount(pathBar), 256);
    bool rootSeen = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = source.childAt(pathBar, i);
        const auto role = child ? source.role(child) : std::string();
        if (role != "push button" && role != "toggle button")
            continue;
        const auto label = labelWithin(source, child);
        const bool pressed = source.states(child).has(AccessibleState::pressed);
        if (label) {
            if (!rootSeen)
                return std::nullopt;  // a bar that does not start at the root's icon
            components.push_back(source.name(label));
        } else if (components.size() > 1) {
            continue;  // the scroll arrow after the path
        }
        // An icon-only button before the labelled ones: the root, or the scroll arrow
        // before it.
        rootSeen = true;
        if (pressed)
            return components;
    }
    return std::nullopt;
}

// Where the components may sit: under "/" with the first one the root's label or one of
// the folders, or under the home folder when one of them is its base name.
std::vector<std::string> placements(const std::vector<std::string>& components,
                                    const std::string& home) {
    std::vector<std::string> candidates;
    const auto safe = std::all_of(components.begin(), components.end(), [](const auto& part) {
        return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos;
    });
    const auto n = components.size();
    if (n > 0 && std::all_of(components.begin() + 1, components.end(), [](const auto& part) {
            return !part.empty() && part != "." && part != ".." &&
                   part.find('/') == std::string::npos;
        })) {
        candidates.push_back(joined(components, 1, n));
    }
    if (safe)
        candidates.push_back(joined(components, 0, n));
    const auto slash = home.find_last_of('/');
    if (!home.empty() && slash != std::string::npos && home.size() > 1) {
        const auto base = home.substr(slash + 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (components[i] != base)
                continue;
            bool rest = true;
            std::string path = home;
            for (std::size_t j = i + 1; j < n && rest; ++j) {
                const auto& part = components[j];
                rest = !part.empty() && part != "." && part != ".." &&
                       part.find('/') == std::string::npos;
                path += "/" + part;
            }
            if (rest)
                candidates.push_back(path);
        }
    }
    return candidates;
}

}  // namespace

std::optional<RecognisedDialog> recognise(AtspiSource& source, AtspiNode window,
                                          std::string_view applicationName,
                                          const DialogWords& words) {
    const auto role = source.role(window);
    if (role != "file chooser" && role != "dialog" && role != "filler")
        return std::nullopt;
    // GTK 4 shows its file chooser as a dialog (or, in a window of its own, a filler).
    if (Gtk4Toolkit::isGtk4(source, source.applicationOf(window)))
        return recogniseGtk4(source, Outline(source, window, true), window, words);
    const Outline outline(source, window, false);
    if (role == "file chooser") {
        // Chromium's own accessibility layer serves the whole process, its GTK dialogs
        // too, whatever the browser of the family is called. Every toolkit names itself:
        // an application that did not answer (a browser busy building its dialog) is not
        // taken for plain GTK, whose dialogs are handled differently; it is asked again.
        const auto toolkit = source.toolkitName(source.applicationOf(window));
        if (toolkit.empty())
            return std::nullopt;
        const auto app = unicode::lowercased(applicationName);
        const bool chromium = app.find("chrom") != std::string::npos || toolkit == "Chromium";
        return recogniseGtk3(outline, window, chromium, words);
    }
    if (role == "dialog")
        return recogniseQt(source, outline, window, words);
    return std::nullopt;
}

std::optional<std::string> currentFolder(AtspiSource& source, const RecognisedDialog& dialog,
                                         const std::function<bool(const std::string&)>& isDirectory,
                                         const std::string& home) {
    if (!isDirectory)
        return std::nullopt;
    if (dialog.toolkit == DialogToolkit::qt) {
        if (!dialog.lookIn)
            return std::nullopt;
        auto path = source.name(dialog.lookIn);
        if (!path.starts_with('/') || path.find("/../") != std::string::npos)
            return std::nullopt;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return isDirectory(path) ? std::optional<std::string>(path) : std::nullopt;
    }
    if (!dialog.pathBar)
        return std::nullopt;
    if (dialog.toolkit == DialogToolkit::gtk4) {
        // GTK 4 lists the whole path from the root, the folders above home included.
        const auto components = gtk4Components(source, dialog.pathBar);
        if (!components)
            return std::nullopt;
        const auto safe =
            std::all_of(components->begin() + 1, components->end(), [](const auto& part) {
                return !part.empty() && part != "." && part != ".." &&
                       part.find('/') == std::string::npos;
            });
        if (!safe)
            return std::nullopt;
        return firstDirectory({joined(*components, 1, components->size())}, isDirectory);
    }
    const auto components = gtk3Components(source, dialog.pathBar);
    if (!components || components->empty())
        return std::nullopt;
    return firstDirectory(placements(*components, home), isDirectory);
}

std::string fileURL(std::string_view path) {
    return "file://" + percentEncode(path, "/");
}

}  // namespace ToolkitDialogs

}  // namespace wayrune
