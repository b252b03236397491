// Starts the built program as a separate process, as a user would, and checks what it
// leaves behind. Waits have deadlines: another process is on the other side.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "Support/Core/TempFolder.hpp"

extern char** environ;

namespace wayrune::test {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program with its own data, configuration and runtime folders.
class ProgramRun {
public:
    // Standard output and error go to files in `output`, by default the home folder; the
    // runtime folder is `runtime` inside the home folder.
    explicit ProgramRun(const TempFolder& home, std::filesystem::path output = {},
                        std::filesystem::path runtime = "run")
        : home_(home),
          output_(output.empty() ? home.path() : std::move(output)),
          runtime_(home.path() / runtime) {
        std::filesystem::create_directories(home / "data");
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    }

    void start(const std::vector<std::string>& arguments) {
        std::vector<std::string> environment = {
            "XDG_DATA_HOME=" + (home_ / "data").string(),
            "XDG_CONFIG_HOME=" + (home_ / "config").string(),
            "XDG_RUNTIME_DIR=" + runtime_.string(),
            "TMPDIR=" + (home_ / "tmp").string(),
            "HOME=" + home_.path().string(),
            "QT_QPA_PLATFORM=offscreen",
            "LANG=C.UTF-8",
            "WAYRUNE_LANG=en",
        };
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.starts_with("ASAN_OPTIONS=") || text.starts_with("UBSAN_OPTIONS=") ||
                text.starts_with("LSAN_OPTIONS=") || text.starts_with("PATH="))
                environment.push_back(text);
        }
        std::vector<std::string> argv = {WAYRUNE_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (output_ / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, (output_ / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<char*> env;
        for (auto& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid_, args[0], &files, nullptr, args.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&files);
    }

    // Waits until the program wrote `text` on standard error.
    bool waitForStderr(const std::string& text, double seconds = 60) {
        return waitFor([&] { return stderrText().find(text) != std::string::npos; }, seconds);
    }

    static bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The exit status, or -1 when it did not end in time (it is killed then).
    int waitForExit(double seconds = 60) {
        int status = 0;
        const bool ended =
            waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void terminate() { ::kill(pid_, SIGTERM); }

    ~ProgramRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::string stdoutText() const { return readFile(output_ / "stdout"); }
    std::string stderrText() const { return readFile(output_ / "stderr"); }

private:
    const TempFolder& home_;
    std::filesystem::path output_;
    std::filesystem::path runtime_;
    pid_t pid_ = -1;
};

std::string integrityCheck(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check;",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

constexpr const char* readyLine = "no system tray";

TEST(ProgramSmoke, PrintsTheBuildEnvironmentByteForByte) {
    TempFolder home;
    ProgramRun run(home);
    run.start({"--print-build-env"});
    EXPECT_EQ(run.waitForExit(), 0);
    EXPECT_EQ(run.stdoutText(),
              std::string(R"({"bundleID":"com.wayrune.app","environment":"production",)"
                          R"("isSandbox":false,"marker":"WAYRUNE_BUILD_MODE_PRODUCTION",)"
                          R"("version":")") +
                  WAYRUNE_EXPECTED_VERSION + "\"}\n");
    EXPECT_EQ(run.stderrText(), "");
}

TEST(ProgramSmoke, StartsCreatesTheDatabaseAndEndsCleanlyOnSigterm) {
    TempFolder home;
    ProgramRun run(home);
    run.start({});
    ASSERT_TRUE(run.waitForStderr(readyLine)) << run.stderrText();
    const auto database = home / "data" / "Wayrune" / "memory.sqlite";
    EXPECT_TRUE(std::filesystem::exists(database));
    run.terminate();
    EXPECT_EQ(run.waitForExit(), 0) << run.stderrText();
    EXPECT_EQ(integrityCheck(database), "ok");
    EXPECT_EQ(run.stderrText().find("degraded"), std::string::npos);
}

TEST(ProgramSmoke, UnusableDataFolderComesUpInSafeMode) {
    TempFolder home;
    ProgramRun run(home);
    std::ofstream(home / "data" / "Wayrune") << "a file where the data folder should be";
    run.start({});
    ASSERT_TRUE(run.waitForStderr(readyLine)) << run.stderrText();
    EXPECT_NE(run.stderrText().find("Wayrune: failed to open memory database ("),
              std::string::npos);
    EXPECT_NE(run.stderrText().find("entering degraded safe mode with temporary database"),
              std::string::npos);
    std::vector<std::filesystem::path> degraded;
    for (const auto& entry : std::filesystem::directory_iterator(home / "run")) {
        if (entry.path().filename().string().starts_with("Wayrune-degraded-"))
            degraded.push_back(entry.path());
    }
    ASSERT_EQ(degraded.size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(degraded[0] / "memory.sqlite"));
    run.terminate();
    EXPECT_EQ(run.waitForExit(), 0) << run.stderrText();
}

TEST(ProgramSmoke, OpenSettingsOpensTheWindowOnTheNamedSection) {
    TempFolder home;
    ProgramRun run(home);
    // Onboarding done (else it comes first) and verbose logging on, which reports the window.
    std::filesystem::create_directories(home / "config" / "com.wayrune.app");
    std::ofstream(home / "config" / "com.wayrune.app" / "defaults.json")
        << R"({"com.wayrune.app.onboardingCompleted.v1": true,)"
        << R"( "com.wayrune.app.settings.v1": {"verboseLogging": true}})";
    run.start({"--open-settings", "rules"});
    ASSERT_TRUE(run.waitForStderr("Settings window shown at rules (visible: yes)"))
        << run.stderrText();
    run.terminate();
    EXPECT_EQ(run.waitForExit(), 0) << run.stderrText();
}

TEST(ProgramSmoke, ASecondStartHandsOverAndEnds) {
    TempFolder home;
    ProgramRun first(home);
    first.start({});
    ASSERT_TRUE(first.waitForStderr(readyLine)) << first.stderrText();
    TempFolder otherOutput;
    {
        // The same folders, so the same socket: the second start must end at once.
        ProgramRun second(home);
        std::filesystem::rename(home / "stderr", home / "stderr.first");
        second.start({});
        EXPECT_EQ(second.waitForExit(), 0);
        EXPECT_EQ(second.stderrText().find(readyLine), std::string::npos);
    }
    first.terminate();
    EXPECT_EQ(first.waitForExit(), 0);
}

// A second start asking for a section hands it to the running instance, also from a
// runtime folder too deep for a socket's path (107 bytes at most).
TEST(ProgramSmoke, ASecondStartHandsItsSectionToTheRunningInstanceWhateverTheRuntimeFolder) {
    const std::string deep = "run/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    for (const std::string runtime : {"run", deep.c_str()}) {
        TempFolder home;
        std::filesystem::create_directories(home / "config" / "com.wayrune.app");
        std::ofstream(home / "config" / "com.wayrune.app" / "defaults.json")
            << R"({"com.wayrune.app.onboardingCompleted.v1": true,)"
            << R"( "com.wayrune.app.settings.v1": {"verboseLogging": true}})";
        ProgramRun first(home, {}, runtime);
        first.start({});
        ASSERT_TRUE(first.waitForStderr(readyLine)) << runtime << "\n" << first.stderrText();
        {
            TempFolder output;
            ProgramRun second(home, output.path(), runtime);
            second.start({"--open-settings", "rules"});
            EXPECT_EQ(second.waitForExit(20), 0) << runtime;
            EXPECT_EQ(second.stderrText().find(readyLine), std::string::npos)
                << runtime << ": the second start ran on its own\n"
                << second.stderrText();
        }
        EXPECT_TRUE(first.waitForStderr("Settings window shown at rules (visible: yes)", 20))
            << runtime << "\n"
            << first.stderrText();
        first.terminate();
        EXPECT_EQ(first.waitForExit(), 0) << first.stderrText();
    }
}

TEST(ProgramSmoke, EndingItDuringTheOnboardingLeavesTheOnboardingUnfinished) {
    TempFolder home;
    ProgramRun run(home);
    // A first run (no onboarding stored) with verbose logging, which reports the window.
    const auto defaults = home / "config" / "com.wayrune.app" / "defaults.json";
    std::filesystem::create_directories(defaults.parent_path());
    std::ofstream(defaults) << R"({"com.wayrune.app.settings.v1": {"verboseLogging": true}})";
    run.start({});
    ASSERT_TRUE(run.waitForStderr("Onboarding window shown (visible: yes)")) << run.stderrText();
    run.terminate();
    EXPECT_EQ(run.waitForExit(), 0) << run.stderrText();
    EXPECT_EQ(readFile(defaults).find("onboardingCompleted"), std::string::npos)
        << readFile(defaults);
}

// Usage and the version are printed by the process asked, with an instance running or not,
// and never start the application.
TEST(ProgramSmoke, HelpAndVersionPrintAndEndEvenWithAnInstanceRunning) {
    TempFolder home;
    ProgramRun first(home);
    first.start({});
    ASSERT_TRUE(first.waitForStderr(readyLine)) << first.stderrText();
    const std::string version = std::string("wayrune ") + WAYRUNE_EXPECTED_VERSION + "\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string expectedStart;
    };
    for (const Case& c : {Case{{"--version"}, version}, Case{{"-V"}, version},
                          Case{{"--help"}, "Usage: wayrune [OPTION]..."},
                          Case{{"--open-settings", "rules", "-h"}, "Usage: wayrune [OPTION]..."}}) {
        // The first instance's folders, so a hand-over would reach it.
        TempFolder output;
        ProgramRun second(home, output.path());
        second.start(c.arguments);
        EXPECT_EQ(second.waitForExit(), 0) << c.arguments.front();
        EXPECT_TRUE(second.stdoutText().starts_with(c.expectedStart)) << second.stdoutText();
        EXPECT_EQ(second.stderrText(), "") << c.arguments.front();
    }
    first.terminate();
    EXPECT_EQ(first.waitForExit(), 0);
}

}  // namespace
}  // namespace wayrune::test
