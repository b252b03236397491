// The program's entry: the build-environment report, or the tray application.

#include <cstdio>
#include <string>
#include <vector>

#include "WayruneApp/Entry/BuildEnvironmentReport.hpp"
#include "WayruneApp/Qt/ApplicationMain.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    // The report needs no display: no toolkit object exists on this path.
    if (wayrune::BuildEnvironmentReport::isRequested(arguments))
        return wayrune::BuildEnvironmentReport::print(stdout, stderr);
    return wayrune::runApplication(argc, argv);
}
