#include "WayruneApp/StatusMenu/MainMenuModel.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

namespace {

MainMenuItem item(MainMenuItem::Action action, std::string title, std::string shortcut = {}) {
    return {action, std::move(title), std::move(shortcut)};
}

MainMenuItem separator() {
    return {};
}

}  // namespace

std::vector<MainMenu> standardMainMenu() {
    using Action = MainMenuItem::Action;
    return {
        {"",
         {
             item(Action::about, L10n("About Wayrune", "关于 Wayrune")),
             separator(),
             item(Action::settings, L10n("Settings…", "设置…"), "Ctrl+,"),
             separator(),
             item(Action::quit, L10n("Quit Wayrune", "退出 Wayrune"), "Ctrl+Q"),
         }},
        {L10n("Edit", "编辑"),
         {
             item(Action::undo, L10n("Undo", "撤销"), "Ctrl+Z"),
             item(Action::redo, L10n("Redo", "重做"), "Ctrl+Shift+Z"),
             separator(),
             item(Action::cut, L10n("Cut", "剪切"), "Ctrl+X"),
             item(Action::copy, L10n("Copy", "拷贝"), "Ctrl+C"),
             item(Action::paste, L10n("Paste", "粘贴"), "Ctrl+V"),
             item(Action::selectAll, L10n("Select All", "全选"), "Ctrl+A"),
         }},
        {L10n("Window", "窗口"),
         {
             item(Action::closeWindow, L10n("Close Window", "关闭窗口"), "Ctrl+W"),
             item(Action::minimize, L10n("Minimize", "最小化"), "Ctrl+M"),
         }},
    };
}

}  // namespace wayrune
