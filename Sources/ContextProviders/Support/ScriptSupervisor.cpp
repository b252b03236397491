#include "ContextProviders/Support/ScriptSupervisor.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace wayrune {

namespace {

// Everything below runs in the forked supervisor and tool of a process that has other
// threads, so it uses system calls only: no allocation, no locks, no library state.

// Closes every descriptor from `first` on, except `keep` (-1: none).
void closeFrom(int first, int keep) {
    const auto closeRange = [](unsigned from, unsigned to) {
        if (from > to)
            return;
        if (::syscall(SYS_close_range, from, to, 0) == 0)
            return;
        const long limit = ::sysconf(_SC_OPEN_MAX);
        const unsigned last = limit > 0 && static_cast<unsigned long>(limit) <= to
                                  ? static_cast<unsigned>(limit - 1)
                                  : (to == UINT_MAX ? 65535u : to);
        for (unsigned fd = from; fd <= last; ++fd)
            ::close(static_cast<int>(fd));
    };
    if (keep < first) {
        closeRange(static_cast<unsigned>(first), UINT_MAX);
        return;
    }
    closeRange(static_cast<unsigned>(first), static_cast<unsigned>(keep) - 1);
    closeRange(static_cast<unsigned>(keep) + 1, UINT_MAX);
}

void writeErrno(int report) {
    const int code = errno;
    [[maybe_unused]] const auto written = ::write(report, &code, sizeof code);
}

[[noreturn]] void runTool(const char* path, char* const argv[], int report) {
    ::setpgid(0, 0);
    // The tool ends with the supervisor, should the supervisor itself be killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1})
        ::sigaction(sig, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, environ);
    writeErrno(report);
    ::_exit(127);
}

// Kills and reaps every process below this one. As a subreaper, a killed process's
// children become this process's children, so the list is read again until none is left.
void killDescendants() {
    char buffer[4096];
    while (true) {
        const int list = ::open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
        if (list < 0)
            return;  // without the list the remaining processes cannot be named
        pid_t pid = 0;
        ssize_t count = 0;
        while ((count = ::read(list, buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < count; ++i) {
                const char c = buffer[i];
                if (c >= '0' && c <= '9') {
                    pid = pid * 10 + (c - '0');
                } else if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    pid = 0;
                }
            }
        }
        if (pid > 0)
            ::kill(pid, SIGKILL);
        ::close(list);
        // Every listed child was killed, so this returns promptly; none left ends it.
        if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD)
            return;
    }
}

// Ends this process the way the tool ended.
[[noreturn]] void endLike(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        ::sigaction(sig, &defaults, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, sig);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), sig);
        ::_exit(128 + sig);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

[[noreturn]] void runSupervisor(const char* path, char* const argv[], int input, int output,
                                int error, int report, pid_t starter) {
    // Signals are taken one at a time below, never by a handler.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int sig : {SIGCHLD, SIGTERM, SIGUSR1, SIGINT, SIGHUP})
        sigaddset(&handled, sig);
    ::sigprocmask(SIG_SETMASK, &handled, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &defaults, nullptr);  // an ignored SIGCHLD would discard statuses
    ::setpgid(0, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::prctl(PR_SET_PDEATHSIG, ScriptSupervisor::killSignal);
    if (::getppid() != starter)
        ::_exit(127);  // the starting thread is already gone

    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
        ::dup2(error, STDERR_FILENO) < 0) {
        writeErrno(report);
        ::_exit(127);
    }
    closeFrom(STDERR_FILENO + 1, report);
    const pid_t tool = ::fork();
    if (tool < 0) {
        writeErrno(report);
        ::_exit(127);
    }
    if (tool == 0)
        runTool(path, argv, report);
    ::setpgid(tool, tool);
    ::close(report);
    // Only the tool holds the pipes, so the reader sees their end when the tool's side ends.
    const int null = ::open("/dev/null", O_RDWR);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(null, fd);
    if (null > STDERR_FILENO)
        ::close(null);

    int status = 0;
    bool ended = false;
    while (!ended) {
        siginfo_t info{};
        const int sig = ::sigwaitinfo(&handled, &info);
        if (sig == SIGCHLD) {
            int childStatus = 0;
            pid_t child = 0;
            while ((child = ::waitpid(-1, &childStatus, WNOHANG)) > 0) {
                if (child == tool) {
                    status = childStatus;
                    ended = true;
                }
            }
        } else if (sig == ScriptSupervisor::killSignal) {
            ::kill(tool, SIGKILL);
            ::killpg(tool, SIGKILL);
        } else if (sig > 0) {
            ::kill(tool, SIGTERM);
            ::killpg(tool, SIGTERM);
        }
    }
    killDescendants();
    endLike(status);
}

}  // namespace

std::optional<pid_t> ScriptSupervisor::launch(const std::string& executablePath, int input,
                                              int output, int error) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::nullopt;
    std::string argv0 = executablePath;
    std::string dash = "-";
    char* argv[] = {argv0.data(), dash.data(), nullptr};
    const pid_t starter = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        runSupervisor(executablePath.c_str(), argv, input, output, error, report[1], starter);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return std::nullopt;
    }
    // The report closes once the tool has been started (or with the error that kept it
    // from starting).
    int code = 0;
    ssize_t got = 0;
    while ((got = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got > 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    return pid;
}

}  // namespace wayrune
