#include "LinuxAccessibility/Session/SessionRequirements.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "LinuxAccessibility/Bus/AccessibilityBus.hpp"

namespace wayrune::SessionRequirements {

namespace {

namespace fs = std::filesystem;

bool fileMentions(const fs::path& file, std::string_view word) {
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    return content.str().find(word) != std::string::npos;
}

bool chromiumFlagInConfiguration() {
    constexpr std::string_view flag = "force-renderer-accessibility";
    std::error_code error;
    // Debian's wrapper reads every file of /etc/chromium.d.
    for (fs::directory_iterator it("/etc/chromium.d", error), end; !error && it != end;
         it.increment(error)) {
        if (fileMentions(it->path(), flag))
            return true;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const fs::path folder = config && *config ? fs::path(config)
                            : home && *home   ? fs::path(home) / ".config"
                                              : fs::path();
    return !folder.empty() && fileMentions(folder / "chromium-flags.conf", flag);
}

}  // namespace

Session Session::current() {
    Session session;
    session.environment = [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
    session.accessibilityBusReachable = [] { return AccessibilityBus::isReachable(); };
    session.accessibilityEnabled = [] { return AccessibilityBus::isEnabled(); };
    session.chromiumInstalled = [] {
        std::error_code error;
        return fs::exists("/usr/bin/chromium", error);
    };
    session.chromiumFlagSet = chromiumFlagInConfiguration;
    return session;
}

std::vector<SessionRequirement> missing(const Session& session) {
    std::vector<SessionRequirement> result;
    const auto variable = [&](std::string_view name) { return session.environment(name); };
    const auto display = variable("DISPLAY");
    const auto type = variable("XDG_SESSION_TYPE");
    const auto wayland = variable("WAYLAND_DISPLAY");
    if (!display || display->empty() || (type && *type == "wayland") ||
        (wayland && !wayland->empty())) {
        result.push_back(SessionRequirement::x11Session);
    }
    const bool bus = session.accessibilityBusReachable();
    if (!bus)
        result.push_back(SessionRequirement::accessibilityBus);
    if (bus && !session.accessibilityEnabled().value_or(false))
        result.push_back(SessionRequirement::accessibilityEnabled);
    if (const auto bridge = variable("NO_AT_BRIDGE"); bridge && !bridge->empty() && *bridge != "0")
        result.push_back(SessionRequirement::atBridgeAllowed);
    if (variable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != std::optional<std::string>("1"))
        result.push_back(SessionRequirement::qtSwitch);
    if (variable("GNOME_ACCESSIBILITY") != std::optional<std::string>("1"))
        result.push_back(SessionRequirement::geckoSwitch);
    if (session.chromiumInstalled() && !session.chromiumFlagSet())
        result.push_back(SessionRequirement::chromiumFlag);
    return result;
}

std::string describe(const std::vector<SessionRequirement>& missing) {
    std::string text;
    const auto line = [&](std::string_view sentence) {
        if (!text.empty())
            text += "\n";
        text += sentence;
    };
    for (const auto requirement : missing) {
        switch (requirement) {
            case SessionRequirement::x11Session:
                line(
                    "Wayrune needs an X11 session: on Wayland it cannot see which window "
                    "is in front. Choose an X11 session when you log in.");
                break;
            case SessionRequirement::accessibilityBus:
                line(
                    "The accessibility bus of this session does not answer. Install "
                    "at-spi2-core and log in again.");
                break;
            case SessionRequirement::accessibilityEnabled:
                line(
                    "Assistive technologies are turned off for this session. Allow "
                    "Wayrune to turn them on.");
                break;
            case SessionRequirement::atBridgeAllowed:
                line(
                    "NO_AT_BRIDGE is set in your session, which hides every GTK "
                    "application. Remove it from your session's environment.");
                break;
            case SessionRequirement::qtSwitch:
                line(
                    "Qt applications show their dialogs only with "
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in your session's environment "
                    "(for example in ~/.config/environment.d/).");
                break;
            case SessionRequirement::geckoSwitch:
                line(
                    "Firefox shows its windows only with GNOME_ACCESSIBILITY=1 in your "
                    "session's environment (for example in ~/.config/environment.d/).");
                break;
            case SessionRequirement::chromiumFlag:
                line(
                    "Chromium shows its pages only when started with "
                    "--force-renderer-accessibility (for example in a file of "
                    "/etc/chromium.d/).");
                break;
        }
    }
    return text;
}

}  // namespace wayrune::SessionRequirements
