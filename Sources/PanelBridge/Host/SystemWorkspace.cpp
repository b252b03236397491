#include "PanelBridge/Host/SystemWorkspace.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace wayrune {

SystemWorkspace::SystemWorkspace(std::string root) : procRoot(std::move(root)) {}

std::vector<RunningApplication> SystemWorkspace::runningApplications() {
    std::vector<RunningApplication> result;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(procRoot, error)) {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.size() > 9 ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        RunningApplication app;
        app.pid = std::stoi(name);
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (std::getline(comm, command) && !command.empty())
            app.localizedName = command;
        std::error_code linkError;
        const auto executable = std::filesystem::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && executable.is_absolute())
            app.executablePath = executable.string();
        app.activationPolicy = ActivationPolicy::prohibited;
        result.push_back(std::move(app));
    }
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return result;
}

std::optional<RunningApplication> SystemWorkspace::frontmostApplication() {
    return std::nullopt;
}

Workspace::Token SystemWorkspace::addObserver(Event, Listener) {
    return next++;
}

void SystemWorkspace::removeObserver(Token) {}

}  // namespace wayrune
