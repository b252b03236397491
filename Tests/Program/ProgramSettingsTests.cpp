// The program's settings window as a user meets it: started with "--open-settings rules",
// its rules page shows the sites' icons from the browsers' own databases (written by
// Debian's chromium and firefox-esr, scripts/make-favicon-fixtures.sh) while the real
// browser runs and holds them; and a backup chosen in its own file dialog adds its rules,
// while a damaged one gives a short banner and loses nothing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DesktopInput.hpp"
#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/SQLiteDatabase.hpp"
#include "ProgramFixture.hpp"
#include "ScreenPixels.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/RuleExportBundle.hpp"

extern char** environ;

namespace wayrune::programtest {
namespace {

const std::string settingsTitle = "Wayrune Settings & Rules";

// A real browser, headless, on a profile of the program's HOME, in a process group of its
// own that goes with it.
class RunningBrowser {
public:
    RunningBrowser(std::vector<std::string> arguments, fs::path database)
        : database_(std::move(database)) {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~RunningBrowser() {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(-pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(-pid_, SIGKILL);  // whatever of the group is left
    }
    RunningBrowser(const RunningBrowser&) = delete;
    RunningBrowser& operator=(const RunningBrowser&) = delete;

    // Whether the browser's main process has its favicon database open.
    bool holdsDatabase() const {
        std::error_code error;
        for (const auto& fd :
             fs::directory_iterator(fs::path("/proc") / std::to_string(pid_) / "fd", error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable) == database_)
                return true;
        }
        return false;
    }

private:
    fs::path database_;
    pid_t pid_ = 0;
};

class ProgramSettings : public ProgramFixture {
protected:
    // Learned rules, written into the program's database before it starts.
    void learn(const std::vector<MemoryRule>& rules) {
        const fs::path folder = programHome / "data" / "Wayrune";
        fs::create_directories(folder);
        SystemWallClock clock;
        SystemUuidGenerator uuids;
        MemoryStore store(SQLiteDatabase::fileURL(folder / "memory.sqlite"), {clock, uuids});
        for (const MemoryRule& rule : rules)
            store.upsertRule(rule);
    }

    MemoryRule siteRule(const std::string& host, const std::string& folderName) {
        MemoryRule rule;
        rule.id = SystemUuidGenerator().next();
        rule.contextKey = ContextKey::domain(host);
        rule.action = PanelActionType::save;
        rule.folderPath = (programHome / folderName).string();
        fs::create_directories(rule.folderPath);
        rule.createdAt = rule.lastUsedAt = 1'700'000'000;
        return rule;
    }

    // Starts the program on its rules page; the settings window, or 0.
    AtspiNode openRulesPage() {
        if (!startProgram({"--open-settings", "rules"}))
            return 0;
        AtspiNode window = 0;
        EXPECT_TRUE(waitFor(30, [&] {
            return (window = windowTitled(programPID(), settingsTitle));
        })) << "no settings window";
        return window;
    }

    // The banner's message as a screen reader reads it, when one is shown.
    std::optional<std::string> bannerMessage(AtspiNode window, const std::string& start) {
        std::vector<AtspiNode> stack{window};
        int budget = 3000;
        while (!stack.empty() && budget-- > 0) {
            const auto node = stack.back();
            stack.pop_back();
            const auto name = bus.name(node);
            if (name.starts_with(start) && bus.states(node).has(AccessibleState::showing))
                return name;
            if (bus.role(node) == "list")
                continue;
            for (std::int32_t i = bus.childCount(node) - 1; i >= 0; --i) {
                if (const auto child = bus.childAt(node, i))
                    stack.push_back(child);
            }
        }
        return std::nullopt;
    }

    // Imports `file` as a user does: the page's "Import JSON", the sheet's "Choose JSON
    // File…", then the path typed into the program's own file dialog and Return.
    bool importThroughTheWindow(AtspiNode window, const fs::path& file) {
        const auto importButton = findIn(window, "push button", "Import JSON");
        EXPECT_TRUE(importButton && click(importButton)) << "no Import JSON button";
        AtspiNode choose = 0;
        EXPECT_TRUE(waitFor(10, [&] {
            return (choose = findInProcess(programPID(), "push button", "Choose JSON File…"));
        })) << "the import sheet did not open";
        if (!choose || !click(choose))
            return false;
        AtspiNode field = 0;
        EXPECT_TRUE(waitFor(15, [&] { return (field = fileNameField()); }))
            << "the file dialog did not open";
        if (!field)
            return false;
        bus.grabFocus(field);
        EXPECT_TRUE(bus.setTextContents(field, file.string()));
        EXPECT_TRUE(waitFor(5, [&] {
            const auto shown = bus.text(field);
            return shown && shown->text == file.string();
        }));
        return desktoptest::pressKeys({"Return"});
    }

    // The name field of the program's open file dialog.
    AtspiNode fileNameField() {
        for (const auto app : bus.applications()) {
            if (bus.processOf(app) != programPID())
                continue;
            for (std::int32_t i = 0; i < bus.childCount(app); ++i) {
                const auto top = bus.childAt(app, i);
                if (!top || bus.role(top) != "dialog" ||
                    !bus.states(top).has(AccessibleState::showing) ||
                    bus.name(top).starts_with("Import Rules"))
                    continue;
                for (const auto& name : {"File name:", "File name"}) {
                    if (const auto field = findIn(top, "text", name))
                        return field;
                }
            }
        }
        return 0;
    }

    std::vector<std::string> storedHosts() const {
        std::vector<std::string> hosts;
        for (const auto& rule : storedRules())
            hosts.push_back(rule.value);
        std::sort(hosts.begin(), hosts.end());
        return hosts;
    }
};

struct BrowserProfile {
    const char* name;
    const char* fixture;
    // Where the profile's database goes below the program's HOME.
    const char* database;
};

const BrowserProfile chromiumProfile{"chromium", "chromium-Favicons",
                                     "config/chromium/Default/Favicons"};
const BrowserProfile firefoxProfile{"firefox", "firefox-favicons.sqlite",
                                    ".mozilla/firefox/a.default/favicons.sqlite"};

class ProgramSiteIcons : public ProgramSettings,
                         public ::testing::WithParamInterface<BrowserProfile> {};

TEST_P(ProgramSiteIcons, TheRulesPageShowsTheSitesIconsWhileTheBrowserHoldsItsDatabase) {
    const fs::path database = programHome / GetParam().database;
    fs::create_directories(database.parent_path());
    fs::copy_file(fs::path(WAYRUNE_FAVICON_FIXTURES) / GetParam().fixture, database);
    // The database holds a blue icon linked by a page of "localhost" and the red
    // /favicon.ico of "127.0.0.1".
    learn({siteRule("localhost", "Linked"), siteRule("127.0.0.1", "Plain")});

    const bool isChromium = std::string(GetParam().name) == "chromium";
    RunningBrowser browser(
        isChromium
            ? std::vector<std::string>{"chromium", "--headless=new", "--no-first-run",
                                       "--no-default-browser-check", "--disable-gpu",
                                       "--no-sandbox",
                                       "--user-data-dir=" +
                                           (programHome / "config/chromium").string(),
                                       "about:blank"}
            : std::vector<std::string>{"firefox-esr", "--headless", "--no-remote", "--profile",
                                       database.parent_path().string(), "about:blank"},
        database);
    ASSERT_TRUE(waitFor(60, [&] { return browser.holdsDatabase(); }))
        << GetParam().name << " did not open its favicon database";

    const auto window = openRulesPage();
    ASSERT_TRUE(window);
    const auto frame = bus.extents(window);
    ASSERT_TRUE(frame);
    const ScreenRect area{static_cast<int>(frame->x), static_cast<int>(frame->y),
                          static_cast<int>(frame->width), static_cast<int>(frame->height)};
    // Each icon is drawn at least 16 pixels square in its row.
    const auto shows = [&](ScreenColour colour) { return pixelsNear(area, colour, 24) >= 100; };
    EXPECT_TRUE(waitFor(30, [&] {
        return shows({0x1E, 0x5B, 0xD8});
    })) << "no blue icon of localhost on the rules page";
    EXPECT_TRUE(waitFor(10, [&] {
        return shows({0xD8, 0x28, 0x1E});
    })) << "no red icon of 127.0.0.1 on the rules page";
    EXPECT_TRUE(browser.holdsDatabase()) << "the browser was to hold its database throughout";
}

INSTANTIATE_TEST_SUITE_P(DebianBrowsers, ProgramSiteIcons,
                         ::testing::Values(chromiumProfile, firefoxProfile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramSettings, ABackupChosenInItsFileDialogAddsItsRulesAndADamagedOneLosesNothing) {
    learn({siteRule("kept.example", "Kept")});
    RuleExportBundle backup;
    backup.schemaVersion = RuleExportBundle::currentSchemaVersion;
    backup.appVersion = "1.0.0";
    backup.exportedAt = 1'700'000'100;
    backup.rules = {siteRule("first.example", "First"), siteRule("second.example", "Second")};
    const fs::path good = programHome / "rules backup.json";
    std::ofstream(good) << backup.toBackupJSON();
    // Cut off inside a string a megabyte long: the parser's message quotes all of it.
    const fs::path damaged = programHome / "damaged.json";
    std::ofstream(damaged) << R"({"schemaVersion":1,"appVersion":")" << std::string(1 << 20, 'x');

    const auto window = openRulesPage();
    ASSERT_TRUE(window);
    ASSERT_TRUE(importThroughTheWindow(window, good));
    const std::vector<std::string> all{"first.example", "kept.example", "second.example"};
    EXPECT_TRUE(waitFor(20, [&] { return storedHosts() == all; }))
        << "the backup's rules were not stored";
    std::optional<std::string> banner;
    EXPECT_TRUE(waitFor(10, [&] {
        return (banner = bannerMessage(window, "Import complete")).has_value();
    })) << "no banner after the import";
    if (banner) {
        EXPECT_TRUE(banner->starts_with("Import complete: +2 rules")) << *banner;
    }
    EXPECT_TRUE(waitFor(10, [&] {
        return findIn(window, "list item", "first.example") &&
               findIn(window, "list item", "second.example");
    })) << "the page does not list the imported rules";

    ASSERT_TRUE(importThroughTheWindow(window, damaged));
    banner.reset();
    EXPECT_TRUE(waitFor(20, [&] {
        return (banner = bannerMessage(window, "Import failed")).has_value();
    })) << "no failure banner for the damaged backup";
    if (banner) {
        EXPECT_LT(banner->size(), 700U) << "the banner carries more than an excerpt";
    }
    EXPECT_EQ(storedHosts(), all) << "the damaged backup changed the stored rules";
    EXPECT_TRUE(findIn(window, "list item", "kept.example"));
}

}  // namespace
}  // namespace wayrune::programtest
