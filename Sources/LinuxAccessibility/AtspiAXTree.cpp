#include "LinuxAccessibility/AtspiAXTree.hpp"

#include <algorithm>
#include <limits>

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

AtspiNode AtspiAXTree::application(std::int32_t pid) {
    if (pid <= 0 || pid == options.selfPID)
        return 0;
    if (const auto found = applications.find(pid); found != applications.end()) {
        if (!busSource.states(found->second).has(AccessibleState::defunct))
            return found->second;
        applications.erase(found);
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

bool AtspiAXTree::isApplication(AtspiNode node) {
    return node != 0 && busSource.role(node) == "application";
}

bool AtspiAXTree::isTopLevel(AtspiNode node) {
    // A window its application listed stays one: Qt drops and restores a dialog's parent
    // while it changes folders, and a pass in between would not know it for a window.
    if (listedWindows.contains(node))
        return true;
    const auto up = busSource.parent(node);
    return up != 0 && isApplication(up);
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
    const auto count = busSource.childCount(app);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = busSource.childAt(app, i);
        if (!child)
            continue;
        const auto states = busSource.states(child);
        if (!states.has(AccessibleState::showing))
            continue;
        listedWindows.insert(child);
        result.push_back(child);
        if (!active && states.has(AccessibleState::active))
            active = child;
    }
    if (const auto pid = busSource.processOf(app)) {
        for (const auto window : eventWindows[*pid]) {
            if (std::find(result.begin(), result.end(), window) != result.end())
                continue;
            const auto states = busSource.states(window);
            if (states.has(AccessibleState::showing) && !states.has(AccessibleState::defunct)) {
                result.push_back(window);
                if (!active && states.has(AccessibleState::active))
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
    return busSource.states(list.front()).has(AccessibleState::active) ? list.front() : 0;
}

AtspiNode AtspiAXTree::focusedElement(AtspiNode app) {
    if (app == 0 || isSelf(app))
        return 0;
    if (const auto pid = busSource.processOf(app)) {
        if (const auto found = focusedByProcess.find(*pid); found != focusedByProcess.end()) {
            const auto states = busSource.states(found->second);
            if (states.has(AccessibleState::focused) && !states.has(AccessibleState::defunct))
                return found->second;
        }
    }
    const auto window = focusedWindow(app);
    if (!window)
        return 0;
    if (busSource.states(window).has(AccessibleState::focused))
        return window;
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
    if (isApplication(node))
        return windows(node);
    const auto role = busSource.role(node);
    const bool collection = AXVocabulary::isCollectionRole(role);
    auto count = busSource.childCount(node);
    if (collection)
        count = std::min(count, maxCollectionChildren);
    std::vector<AtspiNode> result;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto child = busSource.childAt(node, i);
        if (!child || !busSource.states(child).has(AccessibleState::showing))
            continue;
        result.push_back(child);
        if (collection && result.size() >= maxCollectionItems)
            break;
    }
    return result;
}

std::vector<AtspiNode> AtspiAXTree::selectedChildren(AtspiNode node) {
    if (node == 0 || isSelf(node))
        return {};
    return busSource.selectedChildren(node);
}

AXRoleName AtspiAXTree::roleOf(AtspiNode node) {
    const auto busRole = busSource.role(node);
    if (busRole == "application")
        return {"AXApplication", ""};
    if (isTopLevel(node))
        return AXVocabulary::windowRole(busRole, dialogOf(node) != nullptr);
    const bool editable = busRole == "combo box" && busSource.isEditableText(node);
    return AXVocabulary::role(busRole, busSource.states(node), editable);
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
    AtspiAXAttributes record;
    if (node == 0 || isSelf(node))
        return record;
    const auto states = busSource.states(node);
    if (states.has(AccessibleState::defunct))
        return record;
    const auto busRole = busSource.role(node);
    const auto role = roleOf(node);
    record.role = role.role;
    record.subrole = role.subrole;
    record.title = titleOf(node, busRole, role);
    record.description = busSource.description(node);
    record.identifier = accessibleIdOf(node);
    if (AXVocabulary::isCollectionRole(busRole) && record.description.empty())
        record.description = busSource.name(node);  // "Files", "Sidebar"

    // The tags of a recognised dialog's controls.
    const RecognisedDialog* dialog = nullptr;
    if (role.role == "AXWindow") {
        dialog = dialogOf(node);
    } else if (const auto owner = dialogWindowOf.find(node); owner != dialogWindowOf.end()) {
        if (const auto found = recognitions.find(owner->second);
            found != recognitions.end() && found->second.dialog) {
            dialog = &*found->second.dialog;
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
                dialog = dialogOf(node);  // the old recognition is gone
                if (dialog) {
                    recognitions[node].dialog->save = save;
                    folder = ToolkitDialogs::currentFolder(busSource, *dialog, options.isDirectory,
                                                           options.home);
                }
            }
            if (folder)
                record.document = ToolkitDialogs::fileURL(*folder);
            if (dialog && dialog->lookIn) {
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

std::string AtspiAXTree::accessibleIdOf(AtspiNode node) {
    // After this many objects without one, an application is taken to have none.
    constexpr int enough = 48;
    const auto pid = busSource.processOf(node).value_or(0);
    auto& empty = emptyIdentifiers[pid];
    if (empty >= enough)
        return {};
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
        listedWindows.erase(event.source);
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
