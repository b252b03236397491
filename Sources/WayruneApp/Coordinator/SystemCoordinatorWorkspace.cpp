#include "WayruneApp/Coordinator/SystemCoordinatorWorkspace.hpp"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace wayrune {

namespace {

// How long the opener may take to say whether a handler took the link. Openers that hand
// over to a running desktop service answer at once; one that runs the mail program in the
// foreground is still running afterwards, which counts as taken.
constexpr auto openerAnswerLimit = std::chrono::milliseconds(1500);

// The PRETTY_NAME of os-release, or nothing.
std::optional<std::string> distributionName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            constexpr std::string_view key = "PRETTY_NAME=";
            if (!line.starts_with(key)) {
                continue;
            }
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
                value = value.substr(1, value.size() - 2);
            }
            if (!value.empty()) {
                return value;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

SystemCoordinatorWorkspace::SystemCoordinatorWorkspace(Workspace& workspace,
                                                       std::function<bool()> isActive)
    : workspace(workspace), isActive(std::move(isActive)) {}

SystemCoordinatorWorkspace::~SystemCoordinatorWorkspace() {
    for (const auto& [token, registration] : observers) {
        workspace.removeObserver(registration);
    }
}

std::optional<std::string> SystemCoordinatorWorkspace::frontmostBundleID() {
    auto app = workspace.frontmostApplication();
    return app ? app->bundleID : std::nullopt;
}

bool SystemCoordinatorWorkspace::isApplicationRunning(std::string_view bundleID) {
    for (const auto& app : workspace.runningApplications()) {
        if (app.bundleID && *app.bundleID == bundleID) {
            return true;
        }
    }
    return false;
}

bool SystemCoordinatorWorkspace::isThisApplicationActive() {
    if (isActive) {
        return isActive();
    }
    auto app = workspace.frontmostApplication();
    return app && app->pid == thisProcessID();
}

std::int32_t SystemCoordinatorWorkspace::thisProcessID() {
    return static_cast<std::int32_t>(::getpid());
}

CoordinatorWorkspace::Token SystemCoordinatorWorkspace::addActivationObserver(
    ActivationListener listener) {
    const Token token = next++;
    observers[token] =
        workspace.addObserver(Workspace::Event::activate,
                              [listener = std::move(listener)](
                                  Workspace::Event, const std::optional<RunningApplication>& app) {
                                  if (!app) {
                                      listener(std::nullopt, std::nullopt);
                                      return;
                                  }
                                  listener(app->pid, app->bundleID);
                              });
    return token;
}

void SystemCoordinatorWorkspace::removeActivationObserver(Token token) {
    auto found = observers.find(token);
    if (found == observers.end()) {
        return;
    }
    workspace.removeObserver(found->second);
    observers.erase(found);
}

bool SystemCoordinatorWorkspace::openURL(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + openerAnswerLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running: the handler took the link and stays in the foreground. Reap it later
    // so it never lingers as a zombie.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string SystemCoordinatorWorkspace::systemVersion() {
    struct utsname names {};
    std::string kernel;
    if (uname(&names) == 0) {
        kernel = std::string(names.sysname) + " " + names.release;
    }
    if (auto distribution = distributionName()) {
        return kernel.empty() ? *distribution : *distribution + " (" + kernel + ")";
    }
    return kernel.empty() ? std::string("unknown") : kernel;
}

}  // namespace wayrune
