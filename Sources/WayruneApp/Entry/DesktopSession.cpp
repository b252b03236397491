#include "WayruneApp/Entry/DesktopSession.hpp"

#include <system_error>

namespace wayrune::DesktopSession {

namespace {

bool isSet(const Environment& environment, const char* name) {
    const auto found = environment.find(name);
    return found != environment.end() && !found->second.empty();
}

}  // namespace

bool isAvailable(const Environment& environment) {
    if (const auto platform = environment.find("QT_QPA_PLATFORM");
        platform != environment.end() && !platform->second.empty()) {
        const std::string& name = platform->second;
        const bool needsDisplay = name.starts_with("xcb") || name.starts_with("wayland");
        if (!needsDisplay)
            return true;
    }
    return isSet(environment, "DISPLAY") || isSet(environment, "WAYLAND_DISPLAY");
}

const char* missingMessage() {
    return "Wayrune is a tray application and needs a desktop session: no X11 or Wayland "
           "display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
           "Start it from a graphical session, or try it on a virtual display:\n"
           "    xvfb-run -a build/app/wayrune\n";
}

bool isInsideFolder(const std::filesystem::path& executable,
                    const std::filesystem::path& buildTree) {
    if (executable.empty() || buildTree.empty())
        return false;
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(buildTree, error);
    if (error)
        return false;
    const auto file = std::filesystem::weakly_canonical(executable, error);
    if (error)
        return false;
    const auto relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::filesystem::path currentExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace wayrune::DesktopSession
