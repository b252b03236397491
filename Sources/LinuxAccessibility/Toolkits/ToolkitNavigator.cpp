#include "LinuxAccessibility/Toolkits/ToolkitNavigator.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace wayrune::ToolkitNavigator {

namespace {

// GTK shows the location entry on its next frame, some 25 ms after the chooser's action;
// a chooser that has not shown it by then is not waited for any longer.
constexpr auto locationEntryDeadline = std::chrono::milliseconds(500);
constexpr auto locationEntryPoll = std::chrono::milliseconds(4);

// The folder without trailing slashes; "/" stays "/".
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string withTrailingSlash(const std::string& folder) {
    return folder == "/" ? folder : folder + "/";
}

bool hasAction(AtspiSource& source, AtspiNode node, std::string_view action) {
    const auto actions = source.actions(node);
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

bool setAndActivate(AtspiSource& source, AtspiNode entry, const std::string& text) {
    return entry && source.setTextContents(entry, text) && source.doAction(entry, "activate");
}

// The location entry of a GTK 3 Open dialog once it is on screen; 0 when it did not come.
// It is the only shown editable text of an Open dialog: the popovers' fields are hidden.
AtspiNode waitForLocationEntry(AtspiSource& source, AtspiNode window) {
    const AccessibleStates entryStates{AccessibleState::showing, AccessibleState::editable};
    const auto deadline = std::chrono::steady_clock::now() + locationEntryDeadline;
    for (;;) {
        if (const auto entry = source.findDescendant(window, entryStates, {"text"}))
            return entry;
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(locationEntryPoll);
    }
}

bool navigateGtk3Open(AtspiSource& source, const RecognisedDialog& dialog,
                      const std::string& folder) {
    const AccessibleStates shown{AccessibleState::showing};
    const auto chooser = source.findDescendant(dialog.window, shown, {"file chooser"});
    if (!chooser || !hasAction(source, chooser, "show_location") ||
        !source.doAction(chooser, "show_location")) {
        return false;
    }
    // The entry holds the selected file's name when it appears, and GTK completes what is
    // typed into it inline: the folder is set and activated at once, before a completion
    // can be offered and taken for the user's choice.
    const auto entry = waitForLocationEntry(source, dialog.window);
    return setAndActivate(source, entry, folder);
}

bool navigateQt(AtspiSource& source, const RecognisedDialog& dialog, const std::string& folder) {
    if (!dialog.nameField || !dialog.okButton ||
        !source.setTextContents(dialog.nameField, withTrailingSlash(folder))) {
        return false;
    }
    for (const std::string_view action : {"Press", "click", "press"}) {
        if (hasAction(source, dialog.okButton, action))
            return source.doAction(dialog.okButton, action);
    }
    return false;
}

}  // namespace

bool canNavigate(const RecognisedDialog& dialog) {
    switch (dialog.toolkit) {
        case DialogToolkit::gtk3:
            return !dialog.save || dialog.nameField != 0;
        case DialogToolkit::qt:
            return dialog.nameField != 0 && dialog.okButton != 0;
        case DialogToolkit::gtk4:
            return Gtk4Navigator::canNavigate(dialog);
        case DialogToolkit::chromium:
            return false;
    }
    return false;
}

bool navigate(AtspiSource& source, const RecognisedDialog& dialog, const std::string& folder,
              const std::function<bool(const std::string&)>& isDirectory,
              const Gtk4Keyboard& keyboard) {
    if (!canNavigate(dialog) || folder.empty() || folder.front() != '/')
        return false;
    const auto target = withoutTrailingSlash(folder);
    if (!isDirectory || !isDirectory(target))
        return false;
    switch (dialog.toolkit) {
        case DialogToolkit::gtk3:
            return dialog.save ? setAndActivate(source, dialog.nameField, withTrailingSlash(target))
                               : navigateGtk3Open(source, dialog, target);
        case DialogToolkit::qt:
            return navigateQt(source, dialog, target);
        case DialogToolkit::gtk4:
            return Gtk4Navigator::navigate(source, dialog, target, keyboard);
        case DialogToolkit::chromium:
            return false;
    }
    return false;
}

}  // namespace wayrune::ToolkitNavigator
