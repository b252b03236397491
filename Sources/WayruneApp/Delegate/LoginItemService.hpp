#pragma once

#include <filesystem>
#include <string>

#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

// The platform's login-item service for this application.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    // Whether the application starts at login now.
    virtual bool isEnabled() const = 0;
    // Throw `WayruneError` (storage) when the system refuses.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

// Launch at login through an XDG autostart entry: "com.wayrune.app.desktop" in
// "$XDG_CONFIG_HOME/autostart" (else "$HOME/.config/autostart"), written atomically and
// removed on unregister.
class XDGAutostartLoginItem final : public LoginItemService {
public:
    XDGAutostartLoginItem(std::filesystem::path autostartFolder, std::filesystem::path executable);

    static std::filesystem::path autostartFolder(const Environment& environment);
    // The entry that starts `executable`. Throws `invalidInput` for a path no entry can
    // name (a line break or a NUL in it).
    static std::string desktopEntry(const std::filesystem::path& executable);

    bool isEnabled() const override;
    void registerItem() override;
    void unregisterItem() override;

    std::filesystem::path entryFile() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path executable_;
};

}  // namespace wayrune
