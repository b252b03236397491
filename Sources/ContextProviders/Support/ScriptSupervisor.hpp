#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>

namespace wayrune {

// Starts a script tool under a supervisor process of ours, so that no process the tool
// starts outlives the run, even one that leaves the tool's process group or session
// (`setsid`).
//
// The supervisor is a child subreaper: every descendant of the tool that loses its parent
// is re-parented to the supervisor rather than to the system. It runs the tool in a
// process group of its own with the given descriptors as standard input, output and
// error, and holds none of them itself. It forwards SIGTERM to the tool and its group,
// and on SIGUSR1 kills both (SIGKILL). Once the tool has ended, the supervisor kills and
// reaps every process left below it, then ends the way the tool ended (the same exit
// status, or the same signal), so its status stands for the tool's. If the thread that
// started it ends, the supervisor ends the tool and everything below it as on SIGUSR1.
//
// Nothing the supervisor does can be escaped by a descendant, except by a process that
// gains the privilege to change its parent or is started through another service (a
// process the system's service manager starts on the tool's request is not its
// descendant).
struct ScriptSupervisor {
    // The supervisor's process id, or nothing when the supervisor could not be started or
    // could not start the tool (`executablePath` missing or not executable).
    static std::optional<pid_t> launch(const std::string& executablePath, int input, int output,
                                       int error);

    // The supervisor's requests: end the tool (as SIGTERM would) or kill it.
    static constexpr int terminateSignal = SIGTERM;
    static constexpr int killSignal = SIGUSR1;
};

}  // namespace wayrune
