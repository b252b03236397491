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
// A field reads back what was set into it at once, or not at all (a key of the user's
// came between).
constexpr auto readBackDeadline = std::chrono::milliseconds(300);
// GTK 3 ignores the activation of its Save dialog's name field while it still loads the
// folder it shows, and leaves the path in the field: how long one activation is given to
// take, and how many are tried.
constexpr auto gtk3ActivationDeadline = std::chrono::milliseconds(400);
constexpr int gtk3Activations = 4;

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

// Reads the field until `done` holds for its text or `deadline` passes; whether it held.
template <class Done>
bool readUntil(AtspiSource& source, AtspiNode field, std::chrono::milliseconds within, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const auto text = source.text(field);
        if (text && done(text->text))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(locationEntryPoll);
    }
}

// Whether the field holds exactly `written`. Activating a field or pressing an accept
// button over anything else (a key of the user's after what was written) could accept
// the dialog with that text as a file name.
bool holdsExactly(AtspiSource& source, AtspiNode field, const std::string& written) {
    return readUntil(source, field, readBackDeadline,
                     [&](const std::string& text) { return text == written; });
}

bool setAndActivate(AtspiSource& source, AtspiNode entry, const std::string& text) {
    return entry && source.setTextContents(entry, text) && holdsExactly(source, entry, text) &&
           source.doAction(entry, "activate");
}

// GTK 3 Save: the field activated once it reads the folder, and again while GTK leaves
// the folder in it untaken. Taken, GTK empties the field.
bool navigateGtk3Save(AtspiSource& source, const RecognisedDialog& dialog,
                      const std::string& folder) {
    const auto written = withTrailingSlash(folder);
    if (!source.setTextContents(dialog.nameField, written))
        return false;
    for (int activation = 0; activation < gtk3Activations; ++activation) {
        if (!holdsExactly(source, dialog.nameField, written) ||
            !source.doAction(dialog.nameField, "activate")) {
            return false;
        }
        if (readUntil(source, dialog.nameField, gtk3ActivationDeadline,
                      [&](const std::string& text) { return text != written; })) {
            return true;
        }
    }
    return false;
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
    const auto written = withTrailingSlash(folder);
    if (!dialog.nameField || !dialog.okButton ||
        !source.setTextContents(dialog.nameField, written) ||
        !holdsExactly(source, dialog.nameField, written)) {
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
            return dialog.save ? navigateGtk3Save(source, dialog, target)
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
