#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DesktopInput.hpp"
#include "LinuxAccessibility/Bus/AtspiTreeDump.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

extern char** environ;

namespace wayrune::desktoptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double wallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Folder names a jump must type as they are: Cyrillic and Chinese, which no Latin keyboard
// map holds, more distinct characters than there are spare key codes to lend them, and
// accented Latin letters beside plain ones.
inline const std::vector<std::string>& nonAsciiFolderNames() {
    static const std::vector<std::string> names{"Проекты 2026", "项目资料", "Café Résumé Ñoño",
                                                "Съешь же ещё этих мягких французских булок"};
    return names;
}

inline std::string describe(const JumpOutcome& outcome) {
    if (const auto* o = outcome.get<JumpOutcome::Succeeded>())
        return "succeeded " + o->directory;
    if (const auto* o = outcome.get<JumpOutcome::TargetUnavailable>())
        return "target unavailable " + o->directory;
    if (const auto* o = outcome.get<JumpOutcome::Undone>())
        return "undone " + o->directory;
    if (const auto* o = outcome.get<JumpOutcome::Failed>())
        return "failed: " + o->reason;
    if (outcome.get<JumpOutcome::CancelledUserTyping>())
        return "cancelled: the user is typing";
    return "panel gone";
}

inline std::string describe(const PanelEvent& event) {
    if (const auto* e = event.get<PanelEvent::Appeared>())
        return "appeared " + e->panel.currentDirectory.value_or("-");
    if (event.get<PanelEvent::FrameChanged>())
        return "frameChanged";
    if (const auto* e = event.get<PanelEvent::DirectoryChanged>())
        return "directoryChanged " + e->directory;
    if (event.get<PanelEvent::AwaitingSave>())
        return "awaitingSave";
    if (const auto* e = event.get<PanelEvent::Dismissed>()) {
        return std::string("dismissed ") + (e->confirmed ? "confirmed " : "not confirmed ") +
               e->finalDirectory.value_or("-");
    }
    return "?";
}

// A fixture program started for one test, its standard output read through a pipe, and
// with `withInput` its standard input written through another. It inherits this process's
// environment unless given one.
class Fixture {
public:
    explicit Fixture(std::vector<std::string> arguments, bool withInput = false,
                     std::optional<std::vector<std::string>> environment = std::nullopt) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        int inputs[2] = {-1, -1};
        if (withInput && pipe2(inputs, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (withInput)
            posix_spawn_file_actions_adddup2(&actions, inputs[0], 0);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        if (environment) {
            for (auto& entry : *environment)
                envp.push_back(entry.data());
            envp.push_back(nullptr);
        }
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                         environment ? envp.data() : environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
        if (withInput) {
            close(inputs[0]);
            input = inputs[1];
        }
    }
    ~Fixture() {
        if (pid > 0 && !exited) {
            kill(pid, SIGTERM);
            waitForExit(3.0);
            if (!exited)
                kill(pid, SIGKILL);
            waitForExit(3.0);
        }
        if (output >= 0)
            close(output);
        if (input >= 0)
            close(input);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::int32_t processID() const { return pid; }
    // Whether it has ended (reaping it); never blocks.
    bool hasExited() {
        if (!exited && pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return exited;
    }
    std::optional<int> status() const {
        return exited ? std::optional<int>(exitStatus) : std::nullopt;
    }
    // The exit status once the program ended within `seconds`; nothing otherwise.
    std::optional<int> waitForExit(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!exited && Clock::now() < deadline) {
            int status = 0;
            const auto done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                exited = true;
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exited ? std::optional<int>(exitStatus) : std::nullopt;
    }
    // Writes a line to its standard input; false when it was started without one or has
    // closed it.
    bool send(const std::string& line) {
        if (input < 0)
            return false;
        const auto text = line + "\n";
        return write(input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // What it printed so far.
    std::string printed() {
        char buffer[4096];
        for (;;) {
            const auto count = read(output, buffer, sizeof buffer);
            if (count <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    pid_t pid = 0;
    int output = -1;
    int input = -1;
    bool exited = false;
    int exitStatus = -1;
    std::string text;
};

// A bridge on the real driver and workspace, its virtual loop stepped in real time so the
// bus's events, the X11 reader's posts and the bridge's timers all run.
struct DesktopFixture : ::testing::Test {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    std::unique_ptr<AXPanelBridge> bridge;
    std::vector<std::pair<double, PanelEvent>> events;  // real seconds since the start
    Clock::time_point started = Clock::now();
    fs::path work;
    std::vector<std::int32_t> fixturePIDs;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(work);
        fs::create_directories(work / "x");
        fs::create_directories(work / "target");
        std::ofstream(work / "x" / "a.txt") << "a";
        std::ofstream(work / "target" / "b.txt") << "b";
        AXPanelBridgeOptions options;
        options.worker = std::make_shared<InlineWorkerExecutor>();
        bridge = std::make_unique<AXPanelBridge>(loop, clock, options);
        bridge->setEventHandler(
            [this](const PanelEvent& event) { events.emplace_back(secondsSinceStart(), event); });
        ASSERT_TRUE(bridge->driver().isProcessTrusted())
            << "the desktop session lacks the X11 display, XTest or the accessibility bus";
        bridge->start();
    }

    void TearDown() override {
        if (HasFailure())
            saveEvidence();
        bridge.reset();
        loop.runUntilIdle();
    }

    double secondsSinceStart() const {
        return std::chrono::duration<double>(Clock::now() - started).count();
    }

    // Steps the loop until `done` or the deadline; whether `done` held.
    template <class Done>
    bool waitFor(double seconds, Done done) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            // Woken by work another thread posts: a capture asks the bus through this
            // loop, question by question, and a fixed sleep before each would make a few
            // hundred questions take seconds on a loaded machine.
            loop.waitForPost(0.004);
            // Virtual time follows the wall clock, also across waits that did not step it:
            // the bridge compares its dates with the files' real ones.
            loop.advance(std::max(0.0, wallNow() - clock.now()));
        }
        return true;
    }
    void pause(double seconds) {
        waitFor(seconds, [] { return false; });
    }

    template <class Case>
    std::vector<Case> eventsOf() const {
        std::vector<Case> found;
        for (const auto& entry : events) {
            const PanelEvent& event = entry.second;
            if (const auto* payload = event.get<Case>())
                found.push_back(*payload);
        }
        return found;
    }
    // The fixture's exit status once it ended within `seconds`, the loop running meanwhile.
    std::optional<int> waitForExit(Fixture& fixture, double seconds) {
        waitFor(seconds, [&] { return fixture.hasExited(); });
        return fixture.status();
    }

    template <class Case>
    bool waitForEvent(double seconds, std::size_t count = 1) {
        return waitFor(seconds, [&] { return eventsOf<Case>().size() >= count; });
    }

    Fixture& launch(std::vector<std::string> arguments) {
        fixtures.push_back(std::make_unique<Fixture>(std::move(arguments)));
        fixturePIDs.push_back(fixtures.back()->processID());
        return *fixtures.back();
    }

    // A screenshot and the accessible trees of the fixtures, beside the test binary.
    void saveEvidence() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto stem = fs::current_path() / "desktop-failures" /
                          (std::string(info->test_suite_name()) + "." + info->name());
        fs::create_directories(stem.parent_path());
        const auto shot = stem.string() + ".png";
        const std::string command = "import -window root '" + shot + "' >/dev/null 2>&1";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
        LibAtspiSource bus;
        std::ofstream dump(stem.string() + ".json");
        nlohmann::json trees = nlohmann::json::array();
        for (const auto pid : fixturePIDs)
            trees.push_back(AtspiTreeDump::dumpApplication(bus, pid));
        dump << trees.dump(1);
        std::cerr << "evidence saved at " << stem << ".png/.json\nevents:\n";
        for (const auto& [at, event] : events)
            std::cerr << "  " << at << " s: " << describe(event) << "\n";
    }

    // The fixture's accessible objects, read by the test itself (never by the bridge's own
    // driver, so the bridge sees the change only as the toolkit reports it).
    LibAtspiSource testBus;
    AtspiNode fixtureWindow(std::int32_t pid) {
        for (const auto app : testBus.applications()) {
            if (testBus.processOf(app) == pid && testBus.childCount(app) > 0)
                return testBus.childAt(app, 0);
        }
        return 0;
    }
    AtspiNode findIn(AtspiNode root, const std::string& role, const std::string& name) {
        std::vector<AtspiNode> stack{root};
        int budget = 3000;
        while (!stack.empty() && budget-- > 0) {
            const auto node = stack.back();
            stack.pop_back();
            if (testBus.role(node) == role && testBus.name(node) == name &&
                testBus.states(node).has(AccessibleState::showing)) {
                return node;
            }
            const auto count = testBus.childCount(node);
            for (std::int32_t i = count - 1; i >= 0; --i) {
                if (const auto child = testBus.childAt(node, i))
                    stack.push_back(child);
            }
        }
        return 0;
    }

    // Clicks the middle of an object with the pointer, as the user would: the bridge tells
    // a confirmation from a cancellation by where the last click landed.
    bool click(AtspiNode node) {
        const auto frame = testBus.extents(node);
        if (!frame)
            return false;
        return clickAt(static_cast<int>(frame->x + frame->width / 2),
                       static_cast<int>(frame->y + frame->height / 2));
    }

private:
    std::vector<std::unique_ptr<Fixture>> fixtures;
};

}  // namespace wayrune::desktoptest
