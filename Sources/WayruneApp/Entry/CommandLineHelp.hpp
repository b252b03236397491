#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace wayrune::CommandLineHelp {

enum class Request { help, version };

// What the argument list (the program path first) asks to be printed instead of starting
// the application: "--help" or "-h" anywhere asks for usage, else "--version" or "-V" for
// the version. Either is answered by this process, never handed to a running instance.
std::optional<Request> requested(const std::vector<std::string>& arguments);

// "Usage: wayrune [OPTION]..." and the options, one a line.
std::string usage(const std::string& program);
// "wayrune 0.1.0".
std::string versionLine();

// Prints what `request` asks for on `out`; the exit status (0, or 1 when writing failed).
int print(Request request, const std::string& program, std::FILE* out);

}  // namespace wayrune::CommandLineHelp
