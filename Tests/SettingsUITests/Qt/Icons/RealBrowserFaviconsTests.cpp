// The favicon reader on databases written by Debian's chromium and firefox-esr
// (scripts/make-favicon-fixtures.sh): one page links a blue PNG on "localhost", the other
// none, so the browsers stored the site's red /favicon.ico for "127.0.0.1" (Firefox as a
// root icon linked to no page). Read at rest, and while the real browser runs and holds
// its database.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SettingsUI/Favicons/BrowserFavicons.hpp"
#include "SettingsUI/Qt/Icons/QtFaviconDecoder.hpp"
#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

extern char** environ;

namespace wayrune::test {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures = fs::path(WAYRUNE_FAVICON_FIXTURES);

struct BrowserCase {
    const char* name;
    const char* fixture;
    // Where the profile's database goes below the home folder.
    const char* database;
};

const BrowserCase chromium{"chromium", "chromium-Favicons", ".config/chromium/Default/Favicons"};
const BrowserCase firefox{"firefox", "firefox-favicons.sqlite",
                          ".mozilla/firefox/a.default/favicons.sqlite"};

// Every file below `folder` with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> listing(
    const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        }
    }
    return files;
}

// The dominant channel of an icon's average colour: 'r', 'g' or 'b'.
char dominantChannel(const Favicon& icon) {
    std::uint64_t sums[3] = {0, 0, 0};
    for (std::size_t i = 0; i + 3 < icon.image.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            sums[c] += icon.image.rgba[i + static_cast<std::size_t>(c)];
        }
    }
    const int best = sums[0] >= sums[1] && sums[0] >= sums[2] ? 0 : (sums[1] >= sums[2] ? 1 : 2);
    return "rgb"[best];
}

class RealBrowserFavicons : public ::testing::TestWithParam<BrowserCase> {
protected:
    void SetUp() override {
        database = home.path() / GetParam().database;
        fs::create_directories(database.parent_path());
        fs::copy_file(fixtures / GetParam().fixture, database);
    }
    void TearDown() override { stopBrowser(); }

    std::optional<Favicon> iconOf(BrowserFavicons& favicons, const std::string& host) {
        return loop.runTask(favicons.icon(host));
    }
    BrowserFavicons makeReader() {
        return BrowserFavicons(loop, browserProfileRoots(home.path(), home.path() / ".config"),
                               std::make_shared<QtFaviconDecoder>(), clock);
    }

    // Starts the real browser, headless, on this profile in a process group of its own,
    // and waits until it has the database open.
    void startBrowser() {
        const bool isChromium = std::string(GetParam().name) == "chromium";
        const std::string homeVariable = "HOME=" + home.path().string();
        std::vector<std::string> arguments =
            isChromium ? std::vector<std::string>{"chromium",
                                                  "--headless=new",
                                                  "--no-first-run",
                                                  "--no-default-browser-check",
                                                  "--disable-gpu",
                                                  "--no-sandbox",
                                                  "--user-data-dir=" +
                                                      (home.path() / ".config/chromium").string(),
                                                  "about:blank"}
                       : std::vector<std::string>{"firefox-esr",
                                                  "--headless",
                                                  "--no-remote",
                                                  "--profile",
                                                  database.parent_path().string(),
                                                  "about:blank"};
        std::vector<std::string> environment{homeVariable};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!std::string_view(*variable).starts_with("HOME=")) {
                environment.emplace_back(*variable);
            }
        }
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&browser_, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(spawned, 0) << "cannot start " << argv[0];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!holdsDatabase()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << GetParam().name << " did not open its favicon database";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Whether the browser's main process has the database file open.
    bool holdsDatabase() const {
        std::error_code error;
        const fs::path fds = fs::path("/proc") / std::to_string(browser_) / "fd";
        for (const auto& fd : fs::directory_iterator(fds, error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable) == database) {
                return true;
            }
        }
        return false;
    }

    void stopBrowser() {
        if (browser_ <= 0) {
            return;
        }
        kill(-browser_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(browser_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(-browser_, SIGKILL);
                waitpid(browser_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(-browser_, SIGKILL);  // whatever of the group is left
        browser_ = 0;
    }

    TempFolder home;
    fs::path database;
    VirtualClock clock;
    VirtualLoop loop{clock};
    pid_t browser_ = 0;
};

TEST_P(RealBrowserFavicons, ReadsTheIconsTheBrowserWroteAndLeavesItsProfileAsItWas) {
    const auto before = listing(home.path());
    {
        BrowserFavicons favicons = makeReader();
        const auto linked = iconOf(favicons, "localhost");
        ASSERT_TRUE(linked);
        EXPECT_EQ(dominantChannel(*linked), 'b');
        const auto root = iconOf(favicons, "127.0.0.1");
        ASSERT_TRUE(root);
        EXPECT_EQ(dominantChannel(*root), 'r');
        EXPECT_EQ(root->image.width, 32);  // the larger of the ICO's two sizes
        EXPECT_FALSE(iconOf(favicons, "example.com"));
    }
    EXPECT_EQ(listing(home.path()), before);
}

TEST_P(RealBrowserFavicons, ReadsWhileTheRunningBrowserHoldsItsDatabase) {
    startBrowser();
    BrowserFavicons favicons = makeReader();
    const auto root = iconOf(favicons, "127.0.0.1");
    ASSERT_TRUE(root);
    EXPECT_EQ(dominantChannel(*root), 'r');
    EXPECT_TRUE(iconOf(favicons, "localhost"));
    stopBrowser();
}

INSTANTIATE_TEST_SUITE_P(DebianBrowsers, RealBrowserFavicons, ::testing::Values(chromium, firefox),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune::test
