#pragma once

#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"
#include "SettingsUI/Root/SettingsPageContext.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {

// Everything a settings page is built with, faked: the store on the virtual loop, the file
// dialogs (answered from `panels.answers`), files in memory, the desktop and the
// clipboard. `context()` builds the store on first use.
struct SettingsPageHarness : SettingsStoreHarness {
    SettingsPageContext& context() {
        if (!store) {
            makeStore();
        }
        if (!pageContext) {
            pageContext.emplace(SettingsPageContext{*store, fileDialogs, desktop, clipboard});
        }
        return *pageContext;
    }

    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper fileDialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    std::optional<SettingsPageContext> pageContext;
};

}  // namespace wayrune
