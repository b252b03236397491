#include "ContextProviders/Support/OSAScriptRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include "ContextProviders/Support/ScriptSupervisor.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMinimumInterval = 0.05;
constexpr std::size_t kMessageLimit = 300;
// Without a pidfd the child's exit is noticed by polling at this interval.
constexpr int kExitPollMilliseconds = 10;
// Most bytes kept of each output stream. Replies are a few lines; a tool that writes more
// (an endless loop) is ended rather than let fill the application's memory.
constexpr std::size_t kOutputLimit = 1 << 20;

double atLeastMinimum(double seconds) {
    return (std::isnan(seconds) || seconds <= kMinimumInterval) ? kMinimumInterval : seconds;
}

Clock::time_point after(Clock::time_point start, double seconds) {
    const double capped = std::min(seconds, 1.0e6);  // far beyond any caller's time-out
    return start +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capped));
}

// Closes a descriptor once.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.reset(fds[0]);
        write.reset(fds[1]);
        return true;
    }
};

void setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Shared by the worker thread that runs the child and the thread that cancels the run.
// The child is the tool's supervisor (`ScriptSupervisor`), which passes requests on to the
// tool. Every request is sent with `lock` held, and the child is reaped only after
// `exited` has been set under it, so no signal can reach a reused process id.
class ProcessHandle {
public:
    ProcessHandle(double killGrace, int wakeFd) : killGrace_(killGrace), wakeFd_(wakeFd) {}

    bool isCancelled() {
        std::lock_guard guard(lock_);
        return cancelled_;
    }

    void cancel() {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        terminateLocked();
    }

    // Stores the launched child; a cancellation that came in meanwhile ends it at once.
    void attach(pid_t pid) {
        std::lock_guard guard(lock_);
        pid_ = pid;
        if (cancelled_ || timedOut_)
            terminateLocked();
    }

    void timeOut() {
        std::lock_guard guard(lock_);
        if (timedOut_)
            return;
        timedOut_ = true;
        terminateLocked();
    }

    // The tool wrote more than the run keeps: it is ended like a run that timed out.
    void overflow() {
        std::lock_guard guard(lock_);
        if (overflowed_)
            return;
        overflowed_ = true;
        terminateLocked();
    }

    bool overflowed() {
        std::lock_guard guard(lock_);
        return overflowed_;
    }

    std::optional<Clock::time_point> killAt() {
        std::lock_guard guard(lock_);
        return killAt_;
    }

    // Has the supervisor kill the tool and everything below it, unless it has been reaped.
    void killGroup() {
        std::lock_guard guard(lock_);
        if (!exited_ && pid_ > 0)
            ::kill(pid_, ScriptSupervisor::killSignal);
    }

    // From here on no signal is sent; the caller may reap the child.
    void markExited() {
        std::lock_guard guard(lock_);
        exited_ = true;
    }

    bool endedEarly() {
        std::lock_guard guard(lock_);
        return timedOut_ || cancelled_;
    }

private:
    void terminateLocked() {
        if (exited_ || pid_ <= 0)
            return;
        ::kill(pid_, ScriptSupervisor::terminateSignal);
        // A second termination request never arms a second kill.
        if (!killAt_)
            killAt_ = after(Clock::now(), killGrace_);
        wake();
    }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }

    std::mutex lock_;
    const double killGrace_;
    const int wakeFd_;
    pid_t pid_ = -1;
    bool cancelled_ = false;
    bool timedOut_ = false;
    bool overflowed_ = false;
    bool exited_ = false;
    std::optional<Clock::time_point> killAt_;
};

// Blocks SIGPIPE on this thread while the run writes to the child, and swallows a SIGPIPE
// that the writes raised, so a child that stops reading cannot end this process.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &pipeSet_, &previous_);
    }
    ~SigpipeGuard() {
        if (!wasPending_) {
            sigset_t pending;
            sigemptyset(&pending);
            ::sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec zero{0, 0};
                while (::sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipeSet_;
    sigset_t previous_;
    bool wasPending_ = false;
};

// Reads what is available, keeping at most `kOutputLimit` bytes; closes the descriptor
// once the writer has closed its end or the limit is passed. False when the limit was
// passed.
bool drain(Descriptor& fd, std::string& into) {
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count > 0) {
            if (into.size() + static_cast<std::size_t>(count) > kOutputLimit) {
                fd.reset();  // read no further: the run is ended
                return false;
            }
            into.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        fd.reset();
        return true;
    }
}

// What waiting for the child told: still running, exited with a status, or lost (it can
// no longer be waited for: another part of the process reaped it, or SIGCHLD is ignored
// and the system discarded its status). A lost child's status is unknown, so the run
// cannot be called a success.
struct ChildState {
    enum class Kind { running, exited, lost } kind = Kind::running;
    std::int32_t status = 0;
};

// The child's state, without reaping it.
ChildState childState(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno != EINTR)
            return {ChildState::Kind::lost};
    }
    if (info.si_pid != pid)
        return {};
    // A child ended by a signal reports the signal number, as the platform's process
    // status does for an uncaught signal.
    return {ChildState::Kind::exited, static_cast<std::int32_t>(info.si_status)};
}

ScriptResult runBlocking(const std::string& executablePath, const std::string& source,
                         double timeout, ProcessHandle& handle, Descriptor& wake) {
    if (handle.isCancelled())
        return ScriptFailure{ScriptFailures::TimedOut{}};

    Pipe input;
    Pipe output;
    Pipe error;
    if (!input.open() || !output.open() || !error.open()) {
        return ScriptFailure{ScriptFailures::LaunchFailed{}};
    }
    const auto launched = ScriptSupervisor::launch(executablePath, input.read.get(),
                                                   output.write.get(), error.write.get());
    input.read.reset();
    output.write.reset();
    error.write.reset();
    if (!launched)
        return ScriptFailure{ScriptFailures::LaunchFailed{}};
    const pid_t pid = *launched;
    const auto start = Clock::now();
    handle.attach(pid);

    Descriptor exitFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    setNonBlocking(input.write.get());
    setNonBlocking(output.read.get());
    setNonBlocking(error.read.get());

    const SigpipeGuard sigpipeGuard;
    const auto deadline = after(start, atLeastMinimum(timeout));
    std::size_t written = 0;
    std::string out;
    std::string err;
    std::optional<std::int32_t> status;
    bool lost = false;
    bool killSent = false;
    if (source.empty())
        input.write.reset();

    while (true) {
        const auto now = Clock::now();
        if (now >= deadline)
            handle.timeOut();
        const auto killAt = handle.killAt();
        if (killAt && !killSent && now >= *killAt) {
            handle.killGroup();
            killSent = true;
        }
        const bool outputClosed = !output.read.isOpen() && !error.read.isOpen();
        if (status && (outputClosed || killSent))
            break;

        std::vector<pollfd> fds;
        auto watch = [&fds](const Descriptor& fd, short events) {
            if (fd.isOpen())
                fds.push_back(pollfd{fd.get(), events, 0});
        };
        watch(input.write, POLLOUT);
        watch(output.read, POLLIN);
        watch(error.read, POLLIN);
        watch(wake, POLLIN);
        if (!status)
            watch(exitFd, POLLIN);

        auto waitUntil = now >= deadline ? Clock::time_point::max() : deadline;
        if (killAt && !killSent)
            waitUntil = std::min(waitUntil, *killAt);
        long long waitMs = -1;
        if (waitUntil != Clock::time_point::max()) {
            waitMs = std::chrono::ceil<std::chrono::milliseconds>(waitUntil - now).count();
            waitMs = std::max(waitMs, 0LL);
        }
        if (!status && !exitFd.isOpen()) {
            waitMs = waitMs < 0 ? kExitPollMilliseconds
                                : std::min<long long>(waitMs, kExitPollMilliseconds);
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(waitMs));
        if (ready < 0 && errno != EINTR)
            break;

        for (const pollfd& entry : fds) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == input.write.get()) {
                if (entry.revents & (POLLERR | POLLHUP)) {
                    input.write.reset();
                    continue;
                }
                const ssize_t count =
                    ::write(entry.fd, source.data() + written, source.size() - written);
                if (count > 0)
                    written += static_cast<std::size_t>(count);
                if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == source.size()) {
                    input.write.reset();  // errors of the write are of no interest
                }
            } else if (entry.fd == output.read.get()) {
                if (!drain(output.read, out))
                    handle.overflow();
            } else if (entry.fd == error.read.get()) {
                if (!drain(error.read, err))
                    handle.overflow();
            } else if (entry.fd == wake.get()) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wake.get(), &count, sizeof count);
            }
        }
        if (!status) {
            const auto state = childState(pid);
            if (state.kind == ChildState::Kind::lost) {
                // Its process id may already be reused: no further signal may be sent.
                handle.markExited();
                lost = true;
                break;
            }
            if (state.kind == ChildState::Kind::exited)
                status = state.status;
        }
    }

    input.write.reset();
    output.read.reset();
    error.read.reset();
    if (!status && !lost)
        handle.killGroup();  // the loop broke off: make sure the reap returns
    handle.markExited();
    int rawStatus = 0;
    while (!lost && ::waitpid(pid, &rawStatus, 0) < 0 && errno == EINTR) {
    }

    if (handle.overflowed())
        return ScriptFailure{ScriptFailures::OutputTooLarge{}};
    if (handle.endedEarly())
        return ScriptFailure{ScriptFailures::TimedOut{}};
    if (lost || !status)
        return ScriptFailure{ScriptFailures::LaunchFailed{}};
    const std::int32_t code = *status;
    if (code != 0)
        return OSAScriptRunner::classify(code, unicode::toValidUTF8(err));
    return ScriptResults::Success{
        OSAScriptRunner::stripTrailingNewlines(unicode::toValidUTF8(out))};
}

}  // namespace

ScriptResult OSAScriptRunner::run(const std::string& script, double timeout,
                                  const CancelToken& token) const {
    if (token.isCancelled())
        return ScriptFailure{ScriptFailures::TimedOut{}};
    Descriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.isOpen())
        return ScriptFailure{ScriptFailures::LaunchFailed{}};
    ProcessHandle handle(atLeastMinimum(killGrace), wake.get());
    // Declared after the handle so that it unregisters (waiting for a running callback)
    // before the handle goes away.
    const CancelRegistration registration = token.onCancel([&handle] { handle.cancel(); });
    return runBlocking(executablePath, script, timeout, handle, wake);
}

ScriptFailure OSAScriptRunner::classify(std::int32_t status, std::string_view stderrText) {
    if (stderrText.find("-1743") != std::string_view::npos) {
        return ScriptFailures::NotAuthorized{};
    }
    if (unicode::containsIgnoringCase(stderrText, "not authorized")) {
        return ScriptFailures::NotAuthorized{};
    }
    if (stderrText.find("(-600)") != std::string_view::npos ||
        stderrText.find("(-609)") != std::string_view::npos) {
        return ScriptFailures::AppUnavailable{};
    }
    return ScriptFailures::ScriptError{
        status, unicode::graphemePrefix(unicode::trimWhiteSpace(stderrText), kMessageLimit)};
}

std::string OSAScriptRunner::stripTrailingNewlines(std::string_view text) {
    while (!text.empty()) {
        const char last = text.back();
        if (last == '\r') {
            text.remove_suffix(1);
        } else if (last == '\n' && !(text.size() >= 2 && text[text.size() - 2] == '\r')) {
            text.remove_suffix(1);
        } else {
            break;
        }
    }
    return std::string(text);
}

}  // namespace wayrune
