#include "WayruneApp/Entry/BuildEnvironmentReport.hpp"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "WayruneApp/Container/AppVersion.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune::BuildEnvironmentReport {

bool isRequested(const std::vector<std::string>& arguments) {
    return arguments.size() == 2 && arguments[1] == option;
}

std::optional<std::string> line(const AppBundle& bundle, const Environment& environment,
                                WayruneBuildEnvironment mode) {
    // nlohmann's object keeps its keys sorted, and a plain dump adds no white space.
    const nlohmann::json report = {
        {"bundleID", WayruneConstants::bundleIdentifier},
        {"environment", std::string(toText(mode))},
        {"isSandbox", WayruneConstants::isSandboxEnvironment(bundle, environment, mode)},
        {"marker", WayruneConstants::buildEnvironmentMarker},
        {"version", appVersion(bundle)},
    };
    try {
        return report.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

int print(std::FILE* out, std::FILE* err) {
    const auto text =
        line(AppBundle::main(), currentProcessEnvironment(), currentBuildEnvironment());
    if (!text)
        return 0;
    const std::string output = *text + "\n";
    errno = 0;
    const bool written =
        std::fwrite(output.data(), 1, output.size(), out) == output.size() && std::fflush(out) == 0;
    if (!written) {
        const int error = errno;
        std::fprintf(err, "wayrune: could not write the build environment: %s\n",
                     error != 0 ? std::strerror(error) : "write failed");
        return 1;
    }
    return 0;
}

}  // namespace wayrune::BuildEnvironmentReport
