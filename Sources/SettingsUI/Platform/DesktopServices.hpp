#pragma once

#include <string>

namespace wayrune {

// Hands links and folders to the desktop: the default browser, the file manager. Never
// through a shell. Each returns false when the desktop refused. The Qt implementation is
// `QtDesktopServices`.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // An http or https address; anything else is refused.
    virtual bool openURL(const std::string& url) = 0;
    // Opens the folder itself in the file manager.
    virtual bool openFolder(const std::string& path) = 0;
    // Shows the item in its enclosing folder. Where the file manager cannot select an
    // item, the enclosing folder is opened.
    virtual bool revealInFileManager(const std::string& path) = 0;
};

}  // namespace wayrune
