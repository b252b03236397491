#include "Support/PanelBridge/GoToFolderSheet.hpp"

#include "PanelBridge/Input/KeyCodes.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

GoToFolderSheet::GoToFolderSheet(AXWorld& world, std::int32_t pid, NodeID dialog,
                                 GoToFolderScript sheetScript, std::optional<std::int32_t> keyPID)
    : script(std::move(sheetScript)),
      world_(world),
      pid_(pid),
      dialog_(dialog),
      keyPID_(keyPID.value_or(pid)) {
    onNavigate = [](AXWorld& w, NodeID root, const std::string& folder) {
        w.setAttribute(root, "AXDocument", AXURLValue{"file://" + folder + "/"});
    };
    std::weak_ptr<bool> alive = alive_;
    world_.setKeyBehaviour(keyPID_, [this, alive](AXWorld&, std::int32_t pid, std::uint16_t keyCode,
                                                  std::uint64_t flags) {
        if (alive.expired())
            return false;
        return handleKey(pid, keyCode, flags);
    });
}

GoToFolderSheet::~GoToFolderSheet() {
    alive_.reset();
    world_.setKeyBehaviour(keyPID_, nullptr);
}

bool GoToFolderSheet::handleKey(std::int32_t, std::uint16_t keyCode, std::uint64_t flags) {
    const auto held = flags & KeyFlag::modifiers;
    if (keyCode == KeyCode::g && held == (KeyFlag::command | KeyFlag::shift)) {
        ++shortcutPresses_;
        if (!script.opens || isOpen() || opening_ || shortcutPresses_ < script.pressesNeeded) {
            return true;
        }
        opening_ = true;
        std::weak_ptr<bool> alive = alive_;
        world_.loop().after(script.openDelay, [this, alive] {
            if (alive.expired() || !opening_)
                return;
            open();
        });
        return true;
    }
    if (!isOpen())
        return false;
    if (keyCode == KeyCode::returnKey && held == 0) {
        confirm();
        return true;
    }
    if (keyCode == KeyCode::escape && held == 0) {
        close();
        return true;
    }
    return false;  // typing, Command-A and Delete edit the focused field
}

void GoToFolderSheet::open() {
    opening_ = false;
    if (isOpen() || !world_.exists(dialog_))
        return;
    const bool inWindow = script.form == GoToFolderScript::Form::separateWindow;
    const std::string containerID =
        script.fieldForm == GoToFolderScript::FieldForm::goToWindowContainer ? "GoToWindow" : "";
    focusBefore_ = world_.focusedElement(pid_);
    if (inWindow) {
        container_ = world_.add(pid_, 0,
                                {.role = "AXWindow",
                                 .subrole = "AXDialog",
                                 .identifier = containerID,
                                 .frame = AXRect{400, 300, 460, 120}});
        world_.announceWindow(*container_);
        world_.focusWindow(*container_);
    } else {
        container_ = world_.addSheet(
            pid_, dialog_,
            {.role = "AXSheet", .identifier = containerID, .frame = AXRect{400, 300, 460, 120}});
    }
    if (script.fieldForm == GoToFolderScript::FieldForm::labelled) {
        world_.add(pid_, *container_, {.role = "AXStaticText", .value = script.label});
    }
    const std::string fieldID =
        script.fieldForm == GoToFolderScript::FieldForm::pathTextFieldIdentifier ? "PathTextField"
                                                                                 : "";
    field_ =
        world_.add(pid_, *container_, {.role = "AXTextField", .identifier = fieldID, .value = ""});
    world_.setAttribute(*field_, "AXSelectedTextRange", AXRange{0, 0});
    if (script.hasGoButton) {
        goButton_ = world_.add(pid_, *container_, {.role = "AXButton", .title = "Go"});
        if (script.goButtonAcceptsPress) {
            std::weak_ptr<bool> alive = alive_;
            world_.onPress(*goButton_, [this, alive](AXWorld&, NodeID) {
                if (!alive.expired())
                    confirm();
            });
        } else {
            world_.refusePress(*goButton_);
        }
    }
    world_.add(pid_, *container_, {.role = "AXButton", .title = "Cancel"});
    if (script.filenameWhileOpen && filenameField) {
        world_.setAttribute(*filenameField, "AXValue", AXText{*script.filenameWhileOpen});
    }
    world_.focus(*field_);
    ++opened_;
}

void GoToFolderSheet::confirm() {
    if (!isOpen() || closing_ || !script.closesOnConfirm)
        return;
    const std::string typed = field_ ? world_.text(*field_).value_or("") : "";
    closing_ = true;
    std::weak_ptr<bool> alive = alive_;
    world_.loop().after(script.closeDelay, [this, alive, typed] {
        if (alive.expired())
            return;
        closing_ = false;
        close();
        const std::string folder = PathUtilities::normalizeDirectory(typed);
        if (script.navigates && !folder.empty() && PathUtilities::isDirectoryAvailable(folder) &&
            world_.exists(dialog_)) {
            visited_.push_back(folder);
            onNavigate(world_, dialog_, folder);
        }
    });
}

void GoToFolderSheet::close() {
    if (!isOpen())
        return;
    const bool inWindow = script.form == GoToFolderScript::Form::separateWindow;
    world_.remove(*container_);
    container_.reset();
    field_.reset();
    goButton_.reset();
    if (inWindow && world_.exists(dialog_))
        world_.focusWindow(dialog_);
    if (focusBefore_ && world_.exists(*focusBefore_)) {
        world_.focus(*focusBefore_);
    } else if (filenameField && world_.exists(*filenameField)) {
        world_.focus(*filenameField);
    }
    focusBefore_.reset();
}

}  // namespace wayrune
