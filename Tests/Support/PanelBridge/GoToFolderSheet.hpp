#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Support/PanelBridge/AXWorld.hpp"

namespace wayrune {

// How one dialog's Go-to-Folder sheet behaves.
struct GoToFolderScript {
    // Where the sheet appears: inside the dialog (a sheet of its root) or as a separate
    // small window of the dialog's process.
    enum class Form { sheetInDialog, separateWindow };
    // How its path field can be told: by the label beside it, by the field's own
    // identifier "PathTextField", or by its container's identifier "GoToWindow".
    enum class FieldForm { labelled, pathTextFieldIdentifier, goToWindowContainer };

    Form form = Form::sheetInDialog;
    FieldForm fieldForm = FieldForm::labelled;
    std::string label = "Go to the folder:";
    bool opens = true;        // false: the shortcut never opens anything
    int pressesNeeded = 1;    // 2: the first Command-Shift-G is swallowed
    double openDelay = 0.05;  // seconds from the shortcut to the sheet
    bool hasGoButton = true;
    bool goButtonAcceptsPress = true;  // false: "AXPress" on Go is refused
    bool closesOnConfirm = true;       // false: Return and Go leave the sheet open
    bool navigates = true;             // false: the sheet closes but the dialog stays put
    double closeDelay = 0.05;          // seconds from the confirmation to the closed sheet
    // The text the dialog's file-name field shows while the sheet is open (as some
    // dialogs blank or select it); nothing leaves it alone.
    std::optional<std::string> filenameWhileOpen;
};

// A scripted Go-to-Folder sheet plugged into an `AXWorld`: Command-Shift-G in the process
// that receives the dialog's keys opens it (after `openDelay`) with the keyboard on its
// path field; typed text, Command-A and Delete act on that field through the world's
// default editing; Return or a press of Go confirms it, Escape closes it. A confirmed
// sheet closes and, when the typed text names an existing folder, the dialog goes there
// through `onNavigate`.
class GoToFolderSheet {
public:
    using NodeID = AXWorld::NodeID;

    // `dialog` is the dialog's root node owned by `pid`; `keyPID` is the process whose
    // keys drive the sheet (the dialog's own by default). It takes over that process's key
    // behaviour in the world, so there is one sheet per key process at a time.
    GoToFolderSheet(AXWorld& world, std::int32_t pid, NodeID dialog, GoToFolderScript script = {},
                    std::optional<std::int32_t> keyPID = std::nullopt);
    ~GoToFolderSheet();
    GoToFolderSheet(const GoToFolderSheet&) = delete;
    GoToFolderSheet& operator=(const GoToFolderSheet&) = delete;

    GoToFolderScript script;
    // The dialog's file-name field, which the sheet may disturb and gives the keyboard
    // back to when it closes.
    std::optional<NodeID> filenameField;
    // What the dialog does when it reaches a folder. By default its root's "AXDocument"
    // becomes the folder's file URL.
    std::function<void(AXWorld&, NodeID dialog, const std::string& folder)> onNavigate;

    bool isOpen() const { return container_.has_value(); }
    std::optional<NodeID> field() const { return field_; }
    std::optional<NodeID> goButton() const { return goButton_; }
    // The sheet node or the separate window.
    std::optional<NodeID> container() const { return container_; }
    int shortcutPresses() const { return shortcutPresses_; }
    int opened() const { return opened_; }
    // The folders the dialog was sent to, in order.
    const std::vector<std::string>& visited() const { return visited_; }

    // Opens or closes the sheet at once, as the user could.
    void open();
    void close();

private:
    bool handleKey(std::int32_t pid, std::uint16_t keyCode, std::uint64_t flags);
    void confirm();

    AXWorld& world_;
    std::int32_t pid_;
    NodeID dialog_;
    std::int32_t keyPID_;
    std::optional<NodeID> container_;
    std::optional<NodeID> field_;
    std::optional<NodeID> goButton_;
    std::optional<NodeID> focusBefore_;
    bool opening_ = false;
    bool closing_ = false;
    int shortcutPresses_ = 0;
    int opened_ = 0;
    std::vector<std::string> visited_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wayrune
