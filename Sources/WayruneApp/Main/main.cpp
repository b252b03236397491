// The program's entry: usage, the version, the build-environment report, or the tray
// application.

#include <cstdio>
#include <string>
#include <vector>

#include "WayruneApp/Entry/BuildEnvironmentReport.hpp"
#include "WayruneApp/Entry/CommandLineHelp.hpp"
#include "WayruneApp/Qt/ApplicationMain.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    // Answered here, before a display or a running instance is looked for, as
    // command-line programs do.
    if (const auto request = wayrune::CommandLineHelp::requested(arguments))
        return wayrune::CommandLineHelp::print(
            *request, arguments.empty() ? std::string("wayrune") : arguments.front(), stdout);
    // The report needs no display: no toolkit object exists on this path.
    if (wayrune::BuildEnvironmentReport::isRequested(arguments))
        return wayrune::BuildEnvironmentReport::print(stdout, stderr);
    return wayrune::runApplication(argc, argv);
}
