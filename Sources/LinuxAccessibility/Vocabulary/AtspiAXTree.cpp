#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LinuxAccessibility/Toolkits/Gtk4Toolkit.hpp"

namespace wayrune {

namespace {

// A window that is not (yet) a recognised dialog is looked at again after this long: a
// dialog's tree is still being built when its first event arrives.
constexpr auto recognitionRetry = std::chrono::milliseconds(700);
// How long the "Look in" text read for a Qt dialog's document also answers for the
// pop-up itself: longer than one pass over the dialog.
constexpr auto lookInReuse = std::chrono::milliseconds(500);
// The most children of a list or table that are examined for shown items.
constexpr std::int32_t maxCollectionChildren = 200;

bool isButtonRole(const std::string& role) {
    return role == "AXButton" || role == "AXCheckBox" || role == "AXRadioButton" ||
           role == "AXMenuItem";
}

}  // namespace

AtspiAXTree::AtspiAXTree(AtspiSource& source, Options options)
    : busSource(source), options(std::move(options)) {}

bool AtspiAXTree::isSelf(AtspiNode node) {
    if (options.selfPID <= 0 || node == 0)
        return false;
    const auto pid = busSource.processOf(node);
    return pid && *pid == options.selfPID;
}

bool AtspiAXTree::isGtk4(AtspiNode app) {
    if (app == 0)
        return false;
    if (const auto found = gtk4Applications.find(app); found != gtk4Applications.end())
        return found->second;
    // An application that has only just registered may not answer yet: asked again.
    if (busSource.toolkitVersion(app).empty())
        return false;
    return gtk4Applications[app] = Gtk4Toolkit::isGtk4(busSource, app);
}

bool AtspiAXTree::isGtk4Object(AtspiNode node) {
    // By the object's process: asking the object for its application climbs the tree,
    // two round trips a level.
    const auto pid = busSource.processOf(node);
    if (!pid)
        return false;
    if (const auto known = gtk4Processes.find(*pid); known != gtk4Processes.end())
        return known->second;
    const auto app = application(*pid);
    if (app == 0 || busSource.toolkitVersion(app).empty())
        return false;  // not answering yet: asked again
    return gtk4Processes[*pid] = isGtk4(app);
}

bool AtspiAXTree::isShown(AtspiNode node, const AccessibleStates& states, bool gtk4) {
    return gtk4 ? Gtk4Toolkit::isShown(busSource, node, states)
                : states.has(AccessibleState::showing);
}

bool AtspiAXTree::isActive(AtspiNode window, const AccessibleStates& states, bool gtk4) {
    if (states.has(AccessibleState::active))
        return true;
    if (!gtk4)
        return false;
    const auto pid = busSource.processOf(window);
    const auto found = pid ? activeGtk4Windows.find(*pid) : activeGtk4Windows.end();
    return found != activeGtk4Windows.end() && found->second == window;
}

AtspiNode AtspiAXTree::topLevelOf(AtspiNode node) {
    if (const auto found = topLevels.find(node); found != topLevels.end())
        return found->second;
    AtspiNode current = node;
    for (int guard = 0; current != 0 && guard < 64; ++guard) {
        const auto up = busSource.parent(current);
        if (up == 0)
            return 0;
        if (isApplication(up))
            break;
        current = up;
    }
    if (topLevels.size() >= maxKnownNodes)
        topLevels.clear();
    topLevels[node] = current;
    return current;
}

std::optional<AtspiRect> AtspiAXTree::screenFrame(AtspiNode node, const AtspiRect& extents) {
    if (!options.windowFrame)
        return std::nullopt;
    const auto window = topLevelOf(node);
    const auto pid = busSource.processOf(node);
    if (!window || !pid)
        return std::nullopt;
    // One scan places many objects of one window: its place is asked for once.
    constexpr auto fresh = std::chrono::milliseconds(250);
    const auto now = std::chrono::steady_clock::now();
    auto& place = windowFrames[window];
    if (now - place.at > fresh) {
        place.frame = options.windowFrame(*pid, busSource.name(window));
        place.at = now;
    }
    const auto& frame = place.frame;
    if (!frame)
        return std::nullopt;
    if (window == node)
        return frame;
    return AtspiRect{frame->x + extents.x, frame->y + extents.y, extents.width, extents.height};
}

AtspiNode AtspiAXTree::application(std::int32_t pid) {
    if (pid <= 0 || pid == options.selfPID)
        return 0;
    if (const auto found = applications.find(pid); found != applications.end()) {
        // Asking may deliver events, whose handling may change the table meanwhile.
        const auto app = found->second;
        if (!busSource.states(app).has(AccessibleState::defunct))
            return app;
        applications.erase(pid);
    }
    for (const auto app : busSource.applications()) {
        const auto owner = busSource.processOf(app);
        if (owner)
            applications[*owner] = app;
    }
    if (const auto found = applications.find(pid); found != applications.end())
        return found->second;
    // Chromium's dialogs belong to an application the desktop does not list.
    if (const auto found = eventApplications.find(pid); found != eventApplications.end())
        return found->second;
    if (const auto found = departed.find(pid); found != departed.end())
        return found->second;
    return 0;
}

AtspiAXTree::Known& AtspiAXTree::known(AtspiNode node) {
    if (knownNodes.size() >= maxKnownNodes && !knownNodes.contains(node))
        knownNodes.clear();
    return knownNodes[node];
}

std::string AtspiAXTree::busRoleOf(AtspiNode node) {
    if (node == 0)
        return {};
    auto& facts = known(node);
    if (facts.busRole.empty())
        facts.busRole = busSource.role(node);  // empty when unanswered: asked again
    return facts.busRole;
}

bool AtspiAXTree::isApplication(AtspiNode node) {
    return node != 0 && busRoleOf(node) == "application";
}

bool AtspiAXTree::isTopLevel(AtspiNode node) {
    if (node == 0)
        return false;
    if (const auto facts = knownNodes.find(node);
        facts != knownNodes.end() && facts->second.topLevel) {
        return *facts->second.topLevel;
    }
    const auto up = busSource.parent(node);
    if (up == 0)
        return false;  // not yet placed, or unanswered: asked again
    const bool topLevel = isApplication(up);
    known(node).topLevel = topLevel;
    return topLevel;
}

std::optional<std::int32_t> AtspiAXTree::processOf(AtspiNode node) {
    return busSource.processOf(node);
}

std::optional<std::int32_t> AtspiAXTree::processOfApplication(AtspiNode app) {
    for (const auto* known : {&applications, &eventApplications, &departed}) {
        for (const auto& [pid, node] : *known) {
            if (node == app)
                return pid;
        }
    }
    return busSource.processOf(app);
}

std::vector<AtspiNode> AtspiAXTree::windows(AtspiNode app) {
    if (app == 0 || isSelf(app))
        return {};
    for (const auto& [pid, gone] : departed) {
        if (gone == app)
            return {};
    }
    std::vector<AtspiNode> result;
    AtspiNode active = 0;
    const bool gtk4 = isGtk4(app);
    eachChild(app, gtk4, std::nullopt, [&](AtspiNode child) {
        const auto states = busSource.states(child);
        if (!isShown(child, states, gtk4))
            return;
        result.push_back(child);
        if (!active && isActive(child, states, gtk4))
            active = child;
    });
    if (const auto pid = busSource.processOf(app)) {
        // A copy: asking may deliver events that change the set.
        const auto known = eventWindows[*pid];
        for (const auto window : known) {
            if (std::find(result.begin(), result.end(), window) != result.end())
                continue;
            const auto states = busSource.states(window);
            if (isShown(window, states, gtk4) && !states.has(AccessibleState::defunct)) {
                result.push_back(window);
                if (!active && isActive(window, states, gtk4))
                    active = window;
            }
        }
    }
    if (active) {
        std::erase(result, active);
        result.insert(result.begin(), active);
    }
    return result;
}

AtspiNode AtspiAXTree::focusedWindow(AtspiNode app) {
    const auto list = windows(app);
    if (list.empty())
        return 0;
    return isActive(list.front(), busSource.states(list.front()), isGtk4(app)) ? list.front() : 0;
}

AtspiNode AtspiAXTree::focusedElement(AtspiNode app) {
    if (app == 0 || isSelf(app))
        return 0;
    if (const auto pid = busSource.processOf(app)) {
        if (const auto found = focusedByProcess.find(*pid); found != focusedByProcess.end()) {
            const auto focused = found->second;  // asking may deliver events
            const auto states = busSource.states(focused);
            if (states.has(AccessibleState::focused) && !states.has(AccessibleState::defunct))
                return focused;
        }
    }
    const auto window = focusedWindow(app);
    if (!window)
        return 0;
    if (busSource.states(window).has(AccessibleState::focused))
        return window;
    if (isGtk4(app))
        return Gtk4Toolkit::findShown(busSource, window, {AccessibleState::focused});
    return busSource.findDescendant(window, {AccessibleState::focused}, {});
}

AtspiNode AtspiAXTree::parent(AtspiNode node) {
    if (isSelf(node))
        return 0;
    return busSource.parent(node);
}

std::vector<AtspiNode> AtspiAXTree::children(AtspiNode node) {
    if (node == 0 || isSelf(node))
        return {};
    if (busRoleOf(node) == "application")
        return windows(node);
    std::vector<AtspiNode> result;
    for (const auto& [child, states] : shownChildren(node))
        result.push_back(child);
    return result;
}

std::vector<AtspiAXTree::ChildRecord> AtspiAXTree::childrenWithAttributes(
    AtspiNode node, const std::optional<std::vector<AtspiNode>>& listed) {
    std::vector<ChildRecord> result;
    if (node == 0 || isSelf(node))
        return result;
    std::vector<std::pair<AtspiNode, AccessibleStates>> shown;
    const bool application = busRoleOf(node) == "application";
    if (application) {
        for (const auto window : windows(node))
            shown.emplace_back(window, AccessibleStates{});
    } else {
        shown = shownChildren(node, listed);
    }
    std::vector<AtspiNode> objects;
    for (const auto& [child, states] : shown)
        objects.push_back(child);
    const auto listedAhead = readAheadAttributes(objects, true);
    for (const auto& [child, states] : shown) {
        ChildRecord record{child, application ? attributes(child) : attributes(child, states),
                           std::nullopt};
        if (listedAhead.contains(child))
            record.children = busSource.children(child);
        result.push_back(std::move(record));
    }
    return result;
}

void AtspiAXTree::eachChild(AtspiNode node, bool gtk4,
                            const std::optional<std::vector<AtspiNode>>& listed,
                            const std::function<void(AtspiNode)>& visit) {
    // Listed at once and their states read ahead together where the source does so best;
    // else one child after another, as GTK 4 (which lists through the index alone) and a
    // source that keeps what it read are asked.
    // Either way only the first children are read, whatever the object claims or holds.
    if (listed || (!gtk4 && busSource.asksTogether(node))) {
        auto children = listed ? *listed : busSource.children(node);
        if (children.size() > AtspiSource::maxChildren)
            children.resize(AtspiSource::maxChildren);
        busSource.readAhead(children, {.states = true});
        for (const auto child : children) {
            if (child)
                visit(child);
        }
        return;
    }
    const auto count = busSource.childCount(node);
    // A count beyond the most read is not believed: what is there is read.
    const bool claimed = count > AtspiSource::maxChildren;
    for (std::int32_t i = 0; i < AtspiSource::childrenToRead(count); ++i) {
        const auto child = busSource.childAt(node, i);
        if (child)
            visit(child);
        else if (claimed)
            break;
    }
}

std::set<AtspiNode> AtspiAXTree::readAheadAttributes(const std::vector<AtspiNode>& objects,
                                                     bool listChildren) {
    std::set<AtspiNode> listing;
    if (objects.empty())
        return listing;
    // What `attributes` asks every object; the rest (the text of a field, the labels of
    // one without a name) only some.
    AtspiSource::ReadAhead questions;
    questions.states = true;
    questions.role = true;
    questions.nameAndDescription = true;
    questions.extents = true;
    const auto pid = busSource.processOf(objects.front()).value_or(0);
    questions.accessibleId = asksIdentifiers(pid);
    const bool gtk4 = listChildren && isGtk4Object(objects.front());
    std::vector<std::pair<AtspiNode, AtspiSource::ReadAhead>> asked;
    for (const auto object : objects) {
        auto listed = questions;
        listed.children =
            listChildren && !gtk4 && busSource.asksTogether(object) && listsChildrenAhead(object);
        if (listed.children)
            listing.insert(object);
        asked.emplace_back(object, listed);
    }
    busSource.readAhead(asked);
    return listing;
}

bool AtspiAXTree::listsChildrenAhead(AtspiNode node) {
    // Only by a role known already: a list's rows (thousands, maybe) are never listed
    // unasked, nor a document's page, which is read only when asked for.
    const auto facts = knownNodes.find(node);
    if (facts == knownNodes.end() || facts->second.busRole.empty())
        return false;
    const auto& busRole = facts->second.busRole;
    return !AXVocabulary::isCollectionRole(busRole) && busRole != "document web" &&
           busRole != "document frame" && busRole != "application";
}

std::vector<std::pair<AtspiNode, AccessibleStates>> AtspiAXTree::shownChildren(
    AtspiNode node, const std::optional<std::vector<AtspiNode>>& listed) {
    const bool collection = AXVocabulary::isCollectionRole(busRoleOf(node));
    const bool gtk4 = isGtk4Object(node);
    std::vector<std::pair<AtspiNode, AccessibleStates>> result;
    if (!collection) {
        eachChild(node, gtk4, listed, [&](AtspiNode child) {
            const auto states = busSource.states(child);
            if (isShown(child, states, gtk4))
                result.emplace_back(child, states);
        });
        return result;
    }
    // A list or table may hold thousands of rows: only its first ones are looked at.
    const auto count = std::min(busSource.childCount(node), maxCollectionChildren);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = busSource.childAt(node, i);
        if (!child)
            continue;
        const auto states = busSource.states(child);
        if (!isShown(child, states, gtk4))
            continue;
        result.emplace_back(child, states);
        if (result.size() >= maxCollectionItems)
            break;
    }
    return result;
}

std::vector<AtspiNode> AtspiAXTree::selectedChildren(AtspiNode node) {
    if (node == 0 || isSelf(node))
        return {};
    auto selected = busSource.selectedChildren(node);
    if (!selected.empty() && isToolkitSelection(node))
        return {};
    return selected;
}

bool AtspiAXTree::isToolkitSelection(AtspiNode list) {
    if (!options.secondsSinceUserInput)
        return false;
    const auto window = topLevelOf(list);
    const auto* recognised = window ? dialogOf(window) : nullptr;
    if (!recognised || recognised->toolkit != DialogToolkit::gtk3 || recognised->save ||
        list == recognised->sidebar) {
        return false;
    }
    // A copy: reading the folder may deliver events that forget the dialog. The folder is
    // read again here, since a folder GTK has just changed to comes with a selection of
    // its own, whatever the user did before.
    const auto dialog = *recognised;
    noteFolderShown(window, ToolkitDialogs::currentFolder(busSource, dialog, options.isDirectory,
                                                          options.home));
    const auto shown = foldersShown.find(window);
    if (shown == foldersShown.end())
        return false;  // the dialog went meanwhile
    const double age = options.secondsSinceUserInput();
    if (std::isnan(age))
        return true;
    // The raw input is not told per window: any key or click of the user since the folder
    // was shown counts, which may let GTK's selection through, never hides the user's own.
    const auto input = std::chrono::steady_clock::now() -
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(age));
    return input <= shown->second.since;
}

void AtspiAXTree::noteFolderShown(AtspiNode window, const std::optional<std::string>& folder) {
    if (!recognitions.contains(window))
        return;  // gone while its folder was read
    const auto found = foldersShown.find(window);
    // An unreadable folder (the location entry hides the path bar) is no new folder.
    if (found != foldersShown.end() && (!folder || found->second.folder == *folder))
        return;
    foldersShown[window] = {folder.value_or(""), std::chrono::steady_clock::now()};
}

AXRoleName AtspiAXTree::roleOf(AtspiNode node) {
    return roleOf(node, busRoleOf(node), [&] { return busSource.states(node); });
}

template <class States>
AXRoleName AtspiAXTree::roleOf(AtspiNode node, const std::string& busRole, States&& states) {
    if (busRole == "application")
        return {"AXApplication", ""};
    if (isTopLevel(node))
        return AXVocabulary::windowRole(busRole, dialogOf(node) != nullptr);
    const bool editable = busRole == "combo box" && busSource.isEditableText(node);
    return AXVocabulary::role(busRole, states(), editable);
}

std::string AtspiAXTree::titleOf(AtspiNode node, const std::string& busRole,
                                 const AXRoleName& role) {
    if (role.role == "AXStaticText" || role.role == "AXApplication")
        return {};
    auto name = AXVocabulary::cleanLabel(busSource.name(node));
    const bool takesText = role.role == "AXTextField" || role.role == "AXTextArea" ||
                           role.role == "AXComboBox" || role.role == "AXPopUpButton";
    if (name.empty() && takesText) {
        // GTK 3 names its fields through the label beside them ("Name:").
        for (const auto label : busSource.labelledBy(node)) {
            name = AXVocabulary::cleanLabel(busSource.name(label));
            if (!name.empty())
                break;
        }
    }
    if (role.role == "AXPopUpButton" && busRole == "combo box")
        return {};  // its name is its value
    return name;
}

AtspiAXAttributes AtspiAXTree::attributes(AtspiNode node) {
    if (node == 0 || isSelf(node))
        return {};
    readAheadAttributes({node}, false);
    return attributes(node, busSource.states(node));
}

AtspiAXAttributes AtspiAXTree::attributes(AtspiNode node, AccessibleStates states) {
    AtspiAXAttributes record;
    if (states.has(AccessibleState::defunct))
        return record;
    // Each question is a round trip to the application: the states once, the role and
    // the place in the tree once per object.
    const auto busRole = busRoleOf(node);
    const auto role = roleOf(node, busRole, [&] { return states; });
    record.role = role.role;
    record.subrole = role.subrole;
    record.title = titleOf(node, busRole, role);
    record.description = busSource.description(node);
    record.identifier = accessibleIdOf(node);
    if (AXVocabulary::isCollectionRole(busRole) && record.description.empty())
        record.description = busSource.name(node);  // "Files", "Sidebar"

    // The tags of a recognised dialog's controls. A copy: the questions below may deliver
    // events, and an event may forget the dialog meanwhile.
    std::optional<RecognisedDialog> dialog;
    if (role.role == "AXWindow") {
        if (const auto* recognised = dialogOf(node))
            dialog = *recognised;
    } else if (const auto owner = dialogWindowOf.find(node); owner != dialogWindowOf.end()) {
        if (const auto found = recognitions.find(owner->second);
            found != recognitions.end() && found->second.dialog) {
            dialog = found->second.dialog;
        }
    }
    if (dialog) {
        if (auto identifier = dialog->identifierOf(node))
            record.identifier = std::move(*identifier);
        if (auto description = dialog->descriptionOf(node))
            record.description = std::move(*description);
        if (node == dialog->window) {
            auto folder = ToolkitDialogs::currentFolder(busSource, *dialog, options.isDirectory,
                                                        options.home);
            if (!folder && dialog->toolkit != DialogToolkit::qt) {
                // The path bar is rebuilt when GTK swaps the location entry in and out.
                const bool save = dialog->save;
                forgetWindow(node);
                if (const auto* fresh = dialogOf(node)) {
                    recognitions[node].dialog->save = save;
                    const auto rebuilt = *fresh;
                    folder = ToolkitDialogs::currentFolder(busSource, rebuilt, options.isDirectory,
                                                           options.home);
                }
            }
            if (folder)
                record.document = ToolkitDialogs::fileURL(*folder);
            noteFolderShown(node, folder);
            if (dialog->lookIn) {
                if (folder)
                    lookInReads[dialog->lookIn] = {*folder, std::chrono::steady_clock::now()};
                else
                    lookInReads.erase(dialog->lookIn);
            }
        }
    }

    if (role.role == "AXTextField" || role.role == "AXTextArea" || role.role == "AXComboBox") {
        if (const auto content = busSource.text(node))
            record.value = content->text;
        else if (role.role == "AXComboBox")
            record.value = busSource.name(node);
    } else if (role.role == "AXStaticText") {
        auto name = busSource.name(node);
        if (name.empty()) {
            if (const auto content = busSource.text(node))
                name = content->text;
        }
        record.value = std::move(name);
    } else if (role.role == "AXPopUpButton") {
        // Qt's "Look in" is also the window's document. Both are read from the one control
        // in a pass: read twice, a folder change in between would set them at odds.
        const auto read =
            dialog && node == dialog->lookIn ? lookInReads.find(node) : lookInReads.end();
        if (read != lookInReads.end() &&
            std::chrono::steady_clock::now() - read->second.at < lookInReuse) {
            record.value = read->second.path;
        } else {
            record.value = busSource.name(node);
        }
        // Qt's "Look in" shows the whole path where the system dialog's pop-up shows the
        // folder's name; the path itself is the window's document.
        if (dialog && node == dialog->lookIn && record.value->size() > 1) {
            const auto slash = record.value->find_last_of('/', record.value->size() - 2);
            if (slash != std::string::npos)
                record.value = record.value->substr(slash + 1);
            while (record.value->size() > 1 && record.value->back() == '/')
                record.value->pop_back();
        }
    }
    if (role.role == "AXWebArea") {
        const auto document = busSource.documentAttributes(node);
        for (const auto* key : {"DocURL", "URI"}) {
            if (const auto found = document.find(key);
                found != document.end() && !found->second.empty()) {
                record.url = found->second;
                break;
            }
        }
    }
    if (const auto extents = busSource.extents(node)) {
        // Hidden objects report the smallest integer as their position.
        constexpr double hidden = std::numeric_limits<std::int32_t>::min();
        if (extents->x != hidden && extents->y != hidden)
            record.frame = extents;
        if (record.frame && isGtk4Object(node))
            record.frame = screenFrame(node, *extents);
    }
    record.enabled =
        states.has(AccessibleState::sensitive) || states.has(AccessibleState::enabled) ||
        !(isButtonRole(role.role) || role.role == "AXTextField" || role.role == "AXComboBox");
    record.focused = states.has(AccessibleState::focused);
    return record;
}

std::optional<AtspiAXTree::TextState> AtspiAXTree::text(AtspiNode node) {
    if (node == 0 || isSelf(node))
        return std::nullopt;
    const auto content = busSource.text(node);
    if (!content)
        return std::nullopt;
    TextState state;
    state.text = content->text;
    auto start = content->selectionStart;
    auto end = content->selectionEnd;
    if (start == end)
        start = end = content->caret;
    if (start > end)
        std::swap(start, end);
    const auto from = AXVocabulary::utf16Offset(content->text, start);
    const auto to = AXVocabulary::utf16Offset(content->text, end);
    state.selectionLocation = from;
    state.selectionLength = to - from;
    return state;
}

bool AtspiAXTree::asksIdentifiers(std::int32_t pid) {
    // After this many objects without one, an application is taken to have none.
    constexpr int enough = 48;
    const auto found = emptyIdentifiers.find(pid);
    return found == emptyIdentifiers.end() || found->second < enough;
}

std::string AtspiAXTree::accessibleIdOf(AtspiNode node) {
    const auto pid = busSource.processOf(node).value_or(0);
    if (!asksIdentifiers(pid))
        return {};
    auto& empty = emptyIdentifiers[pid];
    auto identifier = busSource.accessibleId(node);
    if (identifier.empty())
        ++empty;
    else
        empty = std::numeric_limits<int>::min();  // it has ids: always ask
    return identifier;
}

const RecognisedDialog* AtspiAXTree::dialogOf(AtspiNode window) {
    if (window == 0 || isSelf(window))
        return nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (const auto found = recognitions.find(window); found != recognitions.end()) {
        if (found->second.dialog)
            return &*found->second.dialog;
        if (now - found->second.at < recognitionRetry)
            return nullptr;
    }
    const auto app = busSource.applicationOf(window);
    auto dialog =
        ToolkitDialogs::recognise(busSource, window, app ? busSource.name(app) : "", options.words);
    auto& entry = recognitions[window];
    entry.at = now;
    entry.dialog = std::move(dialog);
    if (!entry.dialog)
        return nullptr;
    for (const auto tagged :
         {entry.dialog->okButton, entry.dialog->cancelButton, entry.dialog->nameField,
          entry.dialog->sidebar, entry.dialog->lookIn}) {
        if (tagged)
            dialogWindowOf[tagged] = window;
    }
    return &*entry.dialog;
}

void AtspiAXTree::forgetWindow(AtspiNode window) {
    if (const auto found = recognitions.find(window);
        found != recognitions.end() && found->second.dialog && found->second.dialog->lookIn)
        lookInReads.erase(found->second.dialog->lookIn);
    recognitions.erase(window);
    std::erase_if(dialogWindowOf, [&](const auto& entry) { return entry.second == window; });
}

void AtspiAXTree::noteEvent(const AtspiEvent& event) {
    if (event.source == 0 || (options.selfPID > 0 && event.pid == options.selfPID))
        return;
    const auto& type = event.type;
    if (type == "object:state-changed:focused" && event.detail1 == 1 && event.pid > 0) {
        focusedByProcess[event.pid] = event.source;
        return;
    }
    if (type == "object:state-changed:active" && event.pid > 0) {
        // GTK 4 says which window is active only in this event, never in its states. Its
        // first one comes before the window can tell its parent or its toolkit: kept for
        // every object, only windows are ever looked up.
        if (event.detail1 == 1)
            activeGtk4Windows[event.pid] = event.source;
        else if (activeGtk4Windows[event.pid] == event.source)
            activeGtk4Windows.erase(event.pid);
        return;
    }
    if (type.starts_with("object:children-changed") &&
        busSource.role(event.source) == "desktop frame") {
        const auto pid = event.child ? processOfApplication(event.child) : std::nullopt;
        applications.clear();
        if (type.ends_with(":remove") && event.child) {
            if (pid) {
                departed[*pid] = event.child;
                eventApplications.erase(*pid);
                eventWindows.erase(*pid);
                focusedByProcess.erase(*pid);
                gtk4Processes.erase(*pid);
            }
        } else if (type.ends_with(":add") && pid) {
            departed.erase(*pid);
        }
        return;
    }
    const bool gone =
        type == "window:destroy" || (type == "object:state-changed:defunct" && event.detail1 == 1);
    if (gone) {
        forgetWindow(event.source);
        knownNodes.erase(event.source);
        topLevels.erase(event.source);
        windowFrames.erase(event.source);
        foldersShown.erase(event.source);
        if (event.pid > 0 && activeGtk4Windows[event.pid] == event.source)
            activeGtk4Windows.erase(event.pid);
        if (event.pid > 0)
            eventWindows[event.pid].erase(event.source);
        busSource.forget(event.source);
        return;
    }
    if (type.starts_with("window:") && event.pid > 0) {
        // Keep the windows the events name: Chromium's dialogs are not under the desktop.
        eventWindows[event.pid].insert(event.source);
        if (const auto app = busSource.applicationOf(event.source))
            eventApplications[event.pid] = app;
    }
}

}  // namespace wayrune
