#pragma once

#include "SettingsUI/Platform/Clipboard.hpp"
#include "SettingsUI/Platform/DesktopServices.hpp"
#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"

namespace wayrune {

class SettingsStore;

// What every settings page works with: the store, and the desktop's file dialogs,
// file manager and browser, and clipboard. All borrowed; they outlive every page.
struct SettingsPageContext {
    SettingsStore& store;
    NativeFileDialogHelper& fileDialogs;
    DesktopServices& desktop;
    Clipboard& clipboard;
};

}  // namespace wayrune
