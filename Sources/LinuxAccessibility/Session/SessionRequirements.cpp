#include "LinuxAccessibility/Session/SessionRequirements.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "LinuxAccessibility/Bus/AccessibilityBus.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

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
    const fs::path folder = XDGBaseDirectories::configHome(currentProcessEnvironment());
    return fileMentions(folder / "chromium-flags.conf", flag);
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
    const auto line = [&](const std::string& sentence) {
        if (!text.empty())
            text += "\n";
        text += sentence;
    };
    for (const auto requirement : missing) {
        switch (requirement) {
            case SessionRequirement::x11Session:
                line(L10n(
                    "Wayrune needs an X11 session: on Wayland it cannot see which window is in "
                    "front. Choose an X11 session when you log in.",
                    "Wayrune 需要 X11 会话：在 Wayland 下无法得知前台窗口。请在登录时选择 X11 "
                    "会话。"));
                break;
            case SessionRequirement::accessibilityBus:
                line(
                    L10n("The accessibility bus of this session does not answer. Install "
                         "at-spi2-core and log in again.",
                         "本次会话的辅助功能总线没有响应。请安装 at-spi2-core 后重新登录。"));
                break;
            case SessionRequirement::accessibilityEnabled:
                line(L10n("Assistive technologies are turned off for this session (" +
                              PlatformWords::accessibilitySwitch() + "). Click “" +
                              PlatformWords::turnOnAccessibility() + "” to turn them on.",
                          "本次会话已关闭辅助技术（" + PlatformWords::accessibilitySwitch() +
                              "）。点击「" + PlatformWords::turnOnAccessibility() +
                              "」即可开启。"));
                break;
            case SessionRequirement::atBridgeAllowed:
                line(
                    L10n("NO_AT_BRIDGE is set in your session, which hides every GTK application. "
                         "Remove it from your session's environment.",
                         "会话环境中设置了 NO_AT_BRIDGE，它会隐藏所有 GTK "
                         "应用。请从会话环境中删除它。"));
                break;
            case SessionRequirement::qtSwitch:
                line(L10n(
                    "Qt applications show their dialogs only with "
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in your session's environment (for "
                    "example in ~/.config/environment.d/).",
                    "Qt 应用只有在会话环境中设置 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 时才显示其弹窗"
                    "（例如写入 ~/.config/environment.d/）。"));
                break;
            case SessionRequirement::geckoSwitch:
                line(
                    L10n("Firefox shows its windows only with GNOME_ACCESSIBILITY=1 in your "
                         "session's environment (for example in ~/.config/environment.d/).",
                         "Firefox 只有在会话环境中设置 GNOME_ACCESSIBILITY=1 时才显示其窗口"
                         "（例如写入 ~/.config/environment.d/）。"));
                break;
            case SessionRequirement::chromiumFlag:
                line(
                    L10n("Chromium shows its pages only when started with "
                         "--force-renderer-accessibility (for example in a file of "
                         "/etc/chromium.d/).",
                         "Chromium 只有以 --force-renderer-accessibility 启动时才显示其网页"
                         "（例如写入 /etc/chromium.d/ 下的文件）。"));
                break;
        }
    }
    return text;
}

}  // namespace wayrune::SessionRequirements
