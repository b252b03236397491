#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/WayruneBuildEnvironment.hpp"

namespace wayrune::BuildEnvironmentReport {

inline constexpr const char* option = "--print-build-env";

// Whether the argument list (the program path first) asks for the report: exactly the
// program and the option, compared exactly.
bool isRequested(const std::vector<std::string>& arguments);

// The report as one line of JSON with sorted keys and nothing added between them, without
// the line feed; nothing when it cannot be serialised (text that is not UTF-8).
std::optional<std::string> line(const AppBundle& bundle, const Environment& environment,
                                WayruneBuildEnvironment mode);

// Writes the running build's report and a line feed to `out`, returning the exit status:
// 0 after the report (and also when nothing could be serialised), 1 with a message on
// `err` when the report could not be written.
int print(std::FILE* out, std::FILE* err);

}  // namespace wayrune::BuildEnvironmentReport
