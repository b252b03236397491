#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wayrune::AppLog {

// The process's plain log: one line on standard error and in the system log (user
// facility, identity "wayrune"). Safe from any thread.
void plain(std::string_view message);

// A debug line of one category ("app"), written only when `verbose` is on, to standard
// error and to the system log at debug priority. The line is built only then.
void debug(std::string_view category, bool verbose, const std::function<std::string()>& line);

}  // namespace wayrune::AppLog
