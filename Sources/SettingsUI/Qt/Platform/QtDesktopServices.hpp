#pragma once

#include "SettingsUI/Platform/Clipboard.hpp"
#include "SettingsUI/Platform/DesktopServices.hpp"

namespace wayrune {

// Links and folders through `QDesktopServices` (the desktop's URL handlers, never a
// shell). Revealing an item opens its enclosing folder: the portable handlers cannot
// select an item inside it.
class QtDesktopServices final : public DesktopServices {
public:
    bool openURL(const std::string& url) override;
    bool openFolder(const std::string& path) override;
    bool revealInFileManager(const std::string& path) override;
};

// The application's clipboard.
class QtClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override;
};

}  // namespace wayrune
