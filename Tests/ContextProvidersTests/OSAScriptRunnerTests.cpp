#include "ContextProviders/Support/OSAScriptRunner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <ostream>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

using namespace std::chrono_literals;
using ScriptFailures::AppUnavailable;
using ScriptFailures::LaunchFailed;
using ScriptFailures::NotAuthorized;
using ScriptFailures::OutputTooLarge;
using ScriptFailures::ScriptError;
using ScriptFailures::TimedOut;

ScriptResult failed(ScriptFailure failure) {
    return ScriptResult{std::move(failure)};
}
ScriptResult succeeded(std::string output) {
    return ScriptResults::Success{std::move(output)};
}

// ---- Classification and output cleaning (no processes) ----

struct ClassifyCase {
    const char* name;
    std::string stderrText;
    ScriptFailure expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const ClassifyCase& row, std::ostream* os) {
    *os << row.name;
}

class Classification : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classification, FollowsTheOrderOfTheTests) {
    EXPECT_EQ(OSAScriptRunner::classify(1, GetParam().stderrText), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    OSAScriptRunner, Classification,
    testing::Values(
        ClassifyCase{"ErrorNumber1743", "execution error: Not allowed. (-1743)", NotAuthorized{}},
        ClassifyCase{"1743WinsOver600", "(-600) then (-1743)", NotAuthorized{}},
        ClassifyCase{"NotAuthorizedAnyCase", "Wayrune is NOT Authorized to send events",
                     NotAuthorized{}},
        ClassifyCase{"AppNotRunning600", "Application isn't running. (-600)", AppUnavailable{}},
        ClassifyCase{"AppUnreachable609", "Connection is invalid. (-609)", AppUnavailable{}},
        ClassifyCase{"600WithoutParentheses", "error -600", ScriptError{1, "error -600"}},
        ClassifyCase{"TrimmedMessage", "\n  syntax error \n\n", ScriptError{1, "syntax error"}}),
    [](const testing::TestParamInfo<ClassifyCase>& info) { return std::string(info.param.name); });

TEST(OSAScriptRunner, ErrorMessageIsCutAt300Characters) {
    std::string long400;
    for (int i = 0; i < 200; ++i)
        long400 += "é";  // two bytes, one character each
    for (int i = 0; i < 200; ++i)
        long400 += "x";
    const auto failure = OSAScriptRunner::classify(7, "\n\n" + long400 + "\n\n");
    const auto* error = std::get_if<ScriptError>(&failure);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 7);
    EXPECT_EQ(error->message, long400.substr(0, 400 + 100));
}

TEST(OSAScriptRunner, StripsOnlyTrailingLineBreaks) {
    EXPECT_EQ(OSAScriptRunner::stripTrailingNewlines("abc\n\n"), "abc");
    EXPECT_EQ(OSAScriptRunner::stripTrailingNewlines("\n\r\n"), "\n\r\n");
    EXPECT_EQ(OSAScriptRunner::stripTrailingNewlines("\r\n\n"), "\r\n");
    EXPECT_EQ(OSAScriptRunner::stripTrailingNewlines("\n\r"), "");
    EXPECT_EQ(OSAScriptRunner::stripTrailingNewlines("\na b\n "), "\na b\n ");
}

// ---- Real child processes: /bin/sh reads its script from standard input with "-", just
// as the script tool does. Time-outs are short; nothing here sleeps to wait. ----

class ScriptRunnerProcess : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wayrune-runner-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Pids written by a script into `name`, one per line.
    std::vector<pid_t> pidsIn(const std::string& name) const {
        std::ifstream in(file(name));
        std::vector<pid_t> pids;
        for (pid_t pid; in >> pid;)
            pids.push_back(pid);
        return pids;
    }

    // True once the process is gone or only a zombie, waiting at most two seconds (an
    // orphan is reaped by whoever adopted it, which may take a moment).
    static bool becomesDead(pid_t pid) {
        const auto limit = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < limit) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line))
                return true;
            const auto close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() &&
                (line[close + 2] == 'Z' || line[close + 2] == 'X')) {
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    }

    static double seconds(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double>(d).count();
    }

    OSAScriptRunner shell{"/bin/sh", 0.1};
    std::filesystem::path dir_;
};

TEST_F(ScriptRunnerProcess, NormalExitGivesOutputWithoutTrailingBreaks) {
    EXPECT_EQ(shell.run("printf 'abc\\n\\n'; echo noise >&2", 5, {}), succeeded("abc"));
    EXPECT_EQ(shell.run("printf '\\n\\n'", 5, {}), succeeded(""));
}

TEST_F(ScriptRunnerProcess, ErrorExitIsClassifiedFromStandardError) {
    EXPECT_EQ(shell.run("echo 'execution error: Not authorized to send Apple events to Finder. "
                        "(-1743)' >&2; exit 1",
                        5, {}),
              failed(NotAuthorized{}));
    EXPECT_EQ(shell.run("echo \"Finder got an error: Application isn't running. (-600)\" >&2; "
                        "exit 1",
                        5, {}),
              failed(AppUnavailable{}));
    EXPECT_EQ(shell.run("printf '\\n  bad thing\\n' >&2; exit 3", 5, {}),
              failed(ScriptError{3, "bad thing"}));
}

TEST_F(ScriptRunnerProcess, LargeScriptAndOutputsDoNotDeadlock) {
    // More than a pipe buffer in every direction at once.
    std::string script = "head -c 300000 /dev/zero | tr '\\000' a; head -c 300000 /dev/zero >&2\n";
    script += "# " + std::string(300000, 'x') + "\n";
    const auto result = shell.run(script, 10, {});
    const auto* output = scriptOutput(result);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(*output, std::string(300000, 'a'));
}

TEST_F(ScriptRunnerProcess, ChildThatStopsReadingRaisesNoSigpipe) {
    // The shell exits after the first line while a megabyte of script is still unwritten.
    const std::string script = "exit 0\n" + std::string(1 << 20, '#') + "\n";
    EXPECT_EQ(shell.run(script, 5, {}), succeeded(""));
}

TEST_F(ScriptRunnerProcess, PastTheTimeOutTheRunTimesOut) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = shell.run("echo $$ > " + file("pids") + "; sleep 30", 0.1, {});
    EXPECT_EQ(result, failed(TimedOut{}));
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start), 2.0);
    for (pid_t pid : pidsIn("pids"))
        EXPECT_TRUE(becomesDead(pid)) << pid;
}

TEST_F(ScriptRunnerProcess, ChildIgnoringTerminationIsKilledAfterTheGrace) {
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        shell.run("trap '' TERM; echo $$ > " + file("pids") + "; sleep 30; sleep 30", 0.05, {});
    EXPECT_EQ(result, failed(TimedOut{}));
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start), 2.0);
    for (pid_t pid : pidsIn("pids"))
        EXPECT_TRUE(becomesDead(pid)) << pid;
}

TEST_F(ScriptRunnerProcess, ChildThatLeavesItsGroupIsStillEnded) {
    // The tool moves into this test's own process group and ignores SIGTERM: only a signal
    // to the child itself reaches it.
    if (!std::filesystem::exists("/usr/bin/perl"))
        GTEST_SKIP() << "needs perl to change the process group";
    const auto start = std::chrono::steady_clock::now();
    const auto result = shell.run("echo $$ > " + file("pids") +
                                      "; exec /usr/bin/perl -e 'setpgrp(0, getpgrp(getppid())) or "
                                      "die; $SIG{TERM} = q(IGNORE); "
                                      "sleep 20'",
                                  0.05, {});
    EXPECT_EQ(result, failed(TimedOut{}));
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start), 2.0);
    for (pid_t pid : pidsIn("pids"))
        EXPECT_TRUE(becomesDead(pid)) << pid;
}

TEST_F(ScriptRunnerProcess, CleanExitAfterTheTimeOutStillTimesOut) {
    EXPECT_EQ(shell.run("trap 'exit 0' TERM; sleep 30 & wait", 0.05, {}), failed(TimedOut{}));
}

TEST_F(ScriptRunnerProcess, GrandchildrenDoNotOutliveTheRun) {
    // One grandchild keeps the output pipe open and ignores SIGTERM; the run still ends at
    // the time-out and takes it along.
    const auto timedOut =
        shell.run("(trap '' TERM; sleep 30) & echo $! > " + file("held") + "; wait", 0.05, {});
    EXPECT_EQ(timedOut, failed(TimedOut{}));
    for (pid_t pid : pidsIn("held"))
        EXPECT_TRUE(becomesDead(pid)) << pid;

    // One left behind by a tool that exits normally, detached from the pipes.
    const auto finished =
        shell.run("sleep 30 >/dev/null 2>&1 </dev/null & echo $!; echo done", 5, {});
    const auto* output = scriptOutput(finished);
    ASSERT_NE(output, nullptr);
    std::istringstream lines(*output);
    pid_t left = 0;
    std::string last;
    lines >> left >> last;
    EXPECT_EQ(last, "done");
    ASSERT_GT(left, 0);
    EXPECT_TRUE(becomesDead(left));
}

// A descendant that starts a session of its own escapes every group signal; it is still
// ended with the run, on a normal exit as on a time-out.
TEST_F(ScriptRunnerProcess, DescendantsInANewSessionDoNotOutliveTheRun) {
    if (!std::filesystem::exists("/usr/bin/setsid"))
        GTEST_SKIP() << "needs setsid";
    const auto finished = shell.run("/usr/bin/setsid /bin/sh -c 'echo $$ >> " + file("escaped") +
                                        "; exec sleep 30' >/dev/null 2>&1 </dev/null & "
                                        "while [ ! -s " +
                                        file("escaped") + " ]; do :; done; echo done",
                                    10, {});
    EXPECT_EQ(finished, succeeded("done"));
    const auto timedOut = shell.run("/usr/bin/setsid /bin/sh -c 'trap \"\" TERM; echo $$ >> " +
                                        file("escaped") + "; exec sleep 30' & wait",
                                    0.3, {});
    EXPECT_EQ(timedOut, failed(TimedOut{}));
    const auto escaped = pidsIn("escaped");
    EXPECT_EQ(escaped.size(), 2u);
    for (pid_t pid : escaped)
        EXPECT_TRUE(becomesDead(pid)) << pid;
}

TEST_F(ScriptRunnerProcess, CancellationEndsTheRunAsTimedOut) {
    CancelSource source;
    std::thread canceller([&] {
        // Cancel once the child is demonstrably running.
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!std::filesystem::exists(file("started")) &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
        source.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        shell.run("echo $$ > " + file("started") + "; sleep 30", 20, source.token());
    canceller.join();
    EXPECT_EQ(result, failed(TimedOut{}));
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start), 5.0);
    for (pid_t pid : pidsIn("started"))
        EXPECT_TRUE(becomesDead(pid)) << pid;
}

TEST_F(ScriptRunnerProcess, AlreadyCancelledStartsNothing) {
    CancelSource source;
    source.cancel();
    EXPECT_EQ(shell.run("touch " + file("ran"), 5, source.token()), failed(TimedOut{}));
    EXPECT_FALSE(std::filesystem::exists(file("ran")));
}

// With SIGCHLD ignored the system discards the tool's exit status: a tool that failed
// must not be taken for one that succeeded with no output.
TEST_F(ScriptRunnerProcess, AnExitThatCannotBeLearntIsAFailureToRun) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    const auto result = shell.run("echo partial; exit 3", 5, {});
    ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(result, failed(LaunchFailed{}));
}

// An endless writer is ended once a stream passes 1 MiB, instead of filling memory until
// the time-out; that is its own failure.
TEST_F(ScriptRunnerProcess, OutputBeyondTheLimitEndsTheRun) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(shell.run("echo $$ > " + file("pids") + "; exec yes", 30, {}),
              failed(OutputTooLarge{}));
    EXPECT_EQ(shell.run("exec yes >&2", 30, {}), failed(OutputTooLarge{}));
    EXPECT_LT(seconds(std::chrono::steady_clock::now() - start), 10.0);
    for (pid_t pid : pidsIn("pids"))
        EXPECT_TRUE(becomesDead(pid)) << pid;
    // Just under the limit is kept whole.
    const auto result = shell.run("head -c 1048575 /dev/zero | tr '\\000' a", 10, {});
    ASSERT_NE(scriptOutput(result), nullptr);
    EXPECT_EQ(scriptOutput(result)->size(), 1048575u);
}

TEST_F(ScriptRunnerProcess, MissingExecutableFailsToLaunch) {
    EXPECT_EQ(OSAScriptRunner(file("no-such-tool"), 0.2).run("return 1", 1, {}),
              failed(LaunchFailed{}));
    // The production tool does not exist on this system.
    if (!std::filesystem::exists("/usr/bin/osascript")) {
        EXPECT_EQ(OSAScriptRunner().run("return 1", 1, {}), failed(LaunchFailed{}));
    }
}

TEST_F(ScriptRunnerProcess, ChildSeesOnlyTheThreeStandardDescriptors) {
    // A descriptor this process opened without close-on-exec must not leak in.
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    const auto result = shell.run("ls /proc/$$/fd", 5, {});
    ::close(leaky);
    ASSERT_NE(scriptOutput(result), nullptr);
    std::istringstream names(*scriptOutput(result));
    std::vector<std::string> fds;
    for (std::string name; names >> name;)
        fds.push_back(name);
    EXPECT_EQ(fds, (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace
}  // namespace wayrune
