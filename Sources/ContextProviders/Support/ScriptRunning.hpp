#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// Why a script run produced no output to use. One small struct per case.
namespace ScriptFailures {
// The tool exited with a non-zero status; `message` is its cleaned error text.
struct ScriptError {
    std::int32_t code = 0;
    std::string message;
    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};
// The run exceeded its time-out or the caller cancelled it.
struct TimedOut {
    friend bool operator==(const TimedOut&, const TimedOut&) = default;
};
// The user has not allowed this application to control the target application.
struct NotAuthorized {
    friend bool operator==(const NotAuthorized&, const NotAuthorized&) = default;
};
// The target application is not running or cannot be reached.
struct AppUnavailable {
    friend bool operator==(const AppUnavailable&, const AppUnavailable&) = default;
};
// The script tool could not be started, or how it ended could not be learnt (its exit
// status was taken by someone else), so nothing it printed can be trusted.
struct LaunchFailed {
    friend bool operator==(const LaunchFailed&, const LaunchFailed&) = default;
};
// The tool wrote more than a run keeps of a stream (1 MiB); it was ended.
struct OutputTooLarge {
    friend bool operator==(const OutputTooLarge&, const OutputTooLarge&) = default;
};
}  // namespace ScriptFailures

using ScriptFailure = std::variant<ScriptFailures::ScriptError, ScriptFailures::TimedOut,
                                   ScriptFailures::NotAuthorized, ScriptFailures::AppUnavailable,
                                   ScriptFailures::LaunchFailed, ScriptFailures::OutputTooLarge>;

namespace ScriptResults {
// The tool's standard output, decoded, without trailing line breaks.
struct Success {
    std::string output;
    friend bool operator==(const Success&, const Success&) = default;
};
}  // namespace ScriptResults

using ScriptResult = std::variant<ScriptResults::Success, ScriptFailure>;

// The output of a successful run, or null for a failure.
inline const std::string* scriptOutput(const ScriptResult& result) {
    const auto* success = std::get_if<ScriptResults::Success>(&result);
    return success ? &success->output : nullptr;
}

// Runs a script through the system's script tool. Blocking: call it from a worker thread,
// never from the main loop. It never throws; every problem is a `ScriptFailure`, and a
// cancelled `token` (before or during the run) gives `TimedOut`. Safe to call from several
// threads at once.
class ScriptRunning {
public:
    virtual ~ScriptRunning() = default;
    virtual ScriptResult run(const std::string& script, double timeout,
                             const CancelToken& token) const = 0;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ScriptFailures::ScriptError> {
    std::size_t operator()(const wayrune::ScriptFailures::ScriptError& v) const noexcept {
        return wayrune::hashFields(v.code, v.message);
    }
};
#define WAYRUNE_EMPTY_SCRIPT_CASE_HASH(Case)                                                      \
    template <>                                                                                   \
    struct std::hash<wayrune::ScriptFailures::Case> {                                             \
        std::size_t operator()(const wayrune::ScriptFailures::Case&) const noexcept { return 0; } \
    };
WAYRUNE_EMPTY_SCRIPT_CASE_HASH(TimedOut)
WAYRUNE_EMPTY_SCRIPT_CASE_HASH(NotAuthorized)
WAYRUNE_EMPTY_SCRIPT_CASE_HASH(AppUnavailable)
WAYRUNE_EMPTY_SCRIPT_CASE_HASH(LaunchFailed)
WAYRUNE_EMPTY_SCRIPT_CASE_HASH(OutputTooLarge)
#undef WAYRUNE_EMPTY_SCRIPT_CASE_HASH
template <>
struct std::hash<wayrune::ScriptResults::Success> {
    std::size_t operator()(const wayrune::ScriptResults::Success& v) const noexcept {
        return std::hash<std::string>{}(v.output);
    }
};
