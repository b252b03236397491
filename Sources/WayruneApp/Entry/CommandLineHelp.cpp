#include "WayruneApp/Entry/CommandLineHelp.hpp"

#include <algorithm>
#include <filesystem>

#include "WayruneApp/Container/AppVersion.hpp"
#include "WayruneApp/Delegate/LaunchArguments.hpp"
#include "WayruneApp/Entry/BuildEnvironmentReport.hpp"
#include "WayruneCore/AppBundle.hpp"

namespace wayrune::CommandLineHelp {

std::optional<Request> requested(const std::vector<std::string>& arguments) {
    const auto has = [&](const char* a, const char* b) {
        return std::any_of(
            arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
            [&](const std::string& argument) { return argument == a || argument == b; });
    };
    if (has("--help", "-h"))
        return Request::help;
    if (has("--version", "-V"))
        return Request::version;
    return std::nullopt;
}

std::string usage(const std::string& program) {
    const std::string name = std::filesystem::path(program).filename().string();
    const std::string openSettings =
        std::string(LaunchArguments::openSettingsOption) + " [SECTION]";
    const std::string buildEnvironment = BuildEnvironmentReport::option;
    const auto option = [](const std::string& text, const char* help) {
        return "  " + text + std::string(text.size() < 26 ? 26 - text.size() : 1, ' ') + help +
               "\n";
    };
    return "Usage: " + (name.empty() ? std::string("wayrune") : name) +
           " [OPTION]...\n"
           "Remembers, per website, chat or document window, the folder you picked in Open and\n"
           "Save dialogs, and brings later dialogs straight there. Runs in the system tray.\n"
           "\n" +
           option(openSettings, "open the settings window on a section: overview, rules,") +
           option("", "favoritesAndBlacklist or preferences") +
           option(buildEnvironment, "print the build environment as one line of JSON") +
           option("-h, --help", "print this help and exit") +
           option("-V, --version", "print the version and exit") +
           "\n"
           "A second start hands its arguments to the running instance and ends.\n";
}

std::string versionLine() {
    return "wayrune " + appVersion(AppBundle::main()) + "\n";
}

int print(Request request, const std::string& program, std::FILE* out) {
    const std::string text = request == Request::help ? usage(program) : versionLine();
    const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
    return written ? 0 : 1;
}

}  // namespace wayrune::CommandLineHelp
