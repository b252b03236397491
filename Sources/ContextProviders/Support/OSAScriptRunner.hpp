#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ContextProviders/Support/ScriptRunning.hpp"

namespace wayrune {

// Runs a script by starting the script tool as a child process: no shell, the fixed
// arguments {executablePath, "-"}, the script on standard input, standard output and
// standard error read through pipes at the same time, at most 1 MiB of each kept (a tool
// that writes more is ended and the run reports `OutputTooLarge`).
//
// The tool runs under a supervisor (`ScriptSupervisor`), a child subreaper, in a process
// group of its own. On time-out or cancellation the tool and its group are asked to
// terminate (SIGTERM) and, if the tool is still there `killGrace` seconds later, both are
// killed (SIGKILL). Once the tool has ended, every process it started and left running is
// killed, whatever group or session it moved to, before the run returns: no process
// outlives a run (the one exception is a process that another service starts on the
// tool's request, which is not its descendant). The child is only reaped after the run
// has been marked finished under the same lock that guards every signal, so a late signal
// can never reach a recycled process id. Writing to a child that stopped reading raises no
// SIGPIPE in this process; descriptors other than the three pipes stay out of the tool.
// When the child's exit cannot be learnt (SIGCHLD ignored, or reaped elsewhere) the run
// reports `LaunchFailed`, never a success.
//
// Where the tool does not exist (every Linux system for "/usr/bin/osascript") the run
// reports `LaunchFailed`.
struct OSAScriptRunner final : ScriptRunning {
    std::string executablePath = "/usr/bin/osascript";
    double killGrace = 0.2;

    OSAScriptRunner() = default;
    OSAScriptRunner(std::string executablePath, double killGrace)
        : executablePath(std::move(executablePath)), killGrace(killGrace) {}

    // Blocks the calling thread for at most max(timeout, 0.05) plus the kill grace (at
    // least 0.05) seconds, and returns at once for a token that is already cancelled,
    // without starting anything. A run that timed out or was cancelled is `TimedOut`
    // whatever the child printed or how it exited.
    ScriptResult run(const std::string& script, double timeout,
                     const CancelToken& token) const override;

    // The failure for a non-zero exit status and the decoded error text.
    static ScriptFailure classify(std::int32_t status, std::string_view stderrText);
    // `text` without trailing line feeds and carriage returns, counted as user-perceived
    // characters: a final "\r\n" is one character that is neither and stays.
    static std::string stripTrailingNewlines(std::string_view text);
};

}  // namespace wayrune
