#include "ProgramFixture.hpp"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "DesktopInput.hpp"
#include "LinuxAccessibility/Bus/AtspiTreeDump.hpp"
#include "MemoryEngine/MemoryStore.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Uuid.hpp"

extern char** environ;

namespace wayrune::programtest {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const ::testing::TestInfo& currentTest() {
    return *::testing::UnitTest::GetInstance()->current_test_info();
}

}  // namespace

void ProgramFixture::SetUp() {
    // A fixture that closed its input must fail the test, not end it.
    ::signal(SIGPIPE, SIG_IGN);
    const auto* home = std::getenv("HOME");
    work = fs::path(home ? home : "/tmp") /
           (std::string(currentTest().test_suite_name()) + "." + currentTest().name());
    fs::remove_all(work);
    programHome = work / "program-home";
    for (const auto* folder : {"config", "data", "cache", "runtime", "tmp"})
        fs::create_directories(programHome / folder);
    fs::permissions(programHome / "runtime", fs::perms::owner_all);

    // The fixture applications are installed as a user's applications are: by a desktop
    // entry, which names them and gives them their identity.
    installDesktopEntry("wayrune-gtk3-editor", "GTK 3 Editor");
}

void ProgramFixture::installDesktopEntry(const std::string& id, const std::string& name) {
    const auto folder = programHome / "data" / "applications";
    fs::create_directories(folder);
    std::ofstream(folder / (id + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << id
        << "\nStartupWMClass=" << id << "\n";
}

void ProgramFixture::TearDown() {
    if (HasFailure())
        saveEvidence();
    fixtures_.clear();
    if (program_ && !program_->hasExited())
        stopProgram();
    program_.reset();
}

std::vector<std::string> ProgramFixture::programEnvironment() const {
    std::vector<std::string> environment;
    const std::vector<std::pair<std::string, fs::path>> own = {
        {"HOME", programHome},
        {"XDG_CONFIG_HOME", programHome / "config"},
        {"XDG_DATA_HOME", programHome / "data"},
        {"XDG_CACHE_HOME", programHome / "cache"},
        {"XDG_RUNTIME_DIR", programHome / "runtime"},
        {"TMPDIR", programHome / "tmp"},
    };
    for (const auto& [name, path] : own)
        environment.push_back(name + "=" + path.string());
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(own.begin(), own.end(),
                                          [&](const auto& pair) { return pair.first == name; });
        if (!replaced && name != "WAYRUNE_LANG")
            environment.push_back(text);
    }
    environment.push_back("WAYRUNE_LANG=en");
    return environment;
}

bool ProgramFixture::startProgram(const std::vector<std::string>& arguments) {
    nlohmann::json defaults = {{"com.wayrune.app.settings.v1", settings}};
    if (onboardingCompleted)
        defaults["com.wayrune.app.onboardingCompleted.v1"] = true;
    fs::create_directories(programHome / "config" / "com.wayrune.app");
    std::ofstream(programHome / "config" / "com.wayrune.app" / "defaults.json") << defaults.dump(2);
    const auto environment = programEnvironment();
    // The log goes to a file through a shell-free redirection of the spawned program's
    // output: the fixture's pipe would fill up over a long test.
    const auto log = (programHome / "program.log").string();
    std::vector<std::string> command{"/bin/sh", "-c",
                                     "log=$1; shift; exec \"$0\" \"$@\" >\"$log\" 2>&1",
                                     programExecutable.string(), log};
    command.insert(command.end(), arguments.begin(), arguments.end());
    program_ = std::make_unique<Fixture>(std::move(command), false, environment);
    const auto pid = program_->processID();
    // Up once its Qt windows are on the bus and it said how it shows itself: that there is
    // no tray to show its icon in, or (in a session with a panel) that it started watching.
    const bool up = waitFor(30, [&] {
        if (program_->hasExited())
            return false;
        for (const auto app : bus.applications()) {
            if (bus.processOf(app) == pid) {
                const auto log = programLog();
                return log.find("Wayrune:") != std::string::npos ||
                       log.find("Coordinator started") != std::string::npos;
            }
        }
        return false;
    });
    EXPECT_TRUE(up) << "the program did not come up; status " << program_->status().value_or(-1)
                    << "\n"
                    << programLog();
    return up;
}

std::optional<int> ProgramFixture::stopProgram() {
    if (!program_)
        return std::nullopt;
    ::kill(program_->processID(), SIGTERM);
    return program_->waitForExit(20);
}

std::optional<int> ProgramFixture::startProgramAgain(std::vector<std::string> arguments) {
    startedAgainLog = programHome / "started-again.log";
    arguments.insert(arguments.begin(),
                     {"/bin/sh", "-c", "log=$1; shift; exec \"$0\" \"$@\" >\"$log\" 2>&1",
                      programExecutable.string(), startedAgainLog.string()});
    Fixture again(std::move(arguments), false, programEnvironment());
    return again.waitForExit(30);
}

std::string ProgramFixture::programLog() const {
    return readFile(programHome / "program.log");
}

Fixture& ProgramFixture::launch(std::vector<std::string> arguments, bool withInput) {
    fixtures_.push_back(std::make_unique<Fixture>(std::move(arguments), withInput));
    return *fixtures_.back();
}

std::vector<std::string> ProgramFixture::gtk3Editor(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/usr/bin/python3", std::string(WAYRUNE_DESKTOP_SOURCES) +
                                                                 "/gtk3-editor-dialog.py"});
    return arguments;
}

bool ProgramFixture::waitFor(double seconds, const std::function<bool()>& done) {
    const auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (SteadyClock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void ProgramFixture::remember(const fs::path& folder, const std::string& application) {
    const auto database = programHome / "data" / "Wayrune" / "memory.sqlite";
    fs::create_directories(database.parent_path());
    const SystemWallClock clock;
    SystemUuidGenerator uuids;
    MemoryStore store("file://" + database.string(), {clock, uuids});
    store.pinFolder(folder.string(), ContextKey::app(application, AppCategory::other),
                    PanelActionType::save);
}

std::vector<StoredRule> ProgramFixture::storedRules() const {
    std::vector<StoredRule> rules;
    const auto database = programHome / "data" / "Wayrune" / "memory.sqlite";
    if (!fs::exists(database))
        return rules;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rules;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT source_type, value, action, folder_path, scope FROM memory_rules "
            "ORDER BY created_at",
            -1, &statement, nullptr) == SQLITE_OK) {
        const auto column = [&](int index) {
            const auto* text = sqlite3_column_text(statement, index);
            return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        };
        while (sqlite3_step(statement) == SQLITE_ROW)
            rules.push_back({column(0), column(1), column(2), column(3), column(4)});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rules;
}

AtspiNode ProgramFixture::windowTitled(std::int32_t pid, const std::string& title) {
    for (const auto app : bus.applications()) {
        if (bus.processOf(app) != pid)
            continue;
        const auto count = bus.childCount(app);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto window = bus.childAt(app, i);
            if (window && bus.name(window) == title &&
                bus.states(window).has(AccessibleState::showing)) {
                return window;
            }
        }
    }
    return 0;
}

AtspiNode ProgramFixture::findIn(AtspiNode root, const std::string& role, const std::string& name) {
    std::vector<AtspiNode> stack{root};
    int budget = 3000;
    while (!stack.empty() && budget-- > 0) {
        const auto node = stack.back();
        stack.pop_back();
        if ((role.empty() || bus.role(node) == role) && (name.empty() || bus.name(node) == name) &&
            bus.states(node).has(AccessibleState::showing)) {
            return node;
        }
        // Lists hold the folder's files: never what a test looks for.
        if (bus.role(node) == "table" || bus.role(node) == "tree table")
            continue;
        const auto count = bus.childCount(node);
        for (std::int32_t i = count - 1; i >= 0; --i) {
            if (const auto child = bus.childAt(node, i))
                stack.push_back(child);
        }
    }
    return 0;
}

AtspiNode ProgramFixture::findInProcess(std::int32_t pid, const std::string& role,
                                        const std::string& name) {
    for (const auto app : bus.applications()) {
        if (bus.processOf(app) != pid)
            continue;
        const auto count = bus.childCount(app);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto window = bus.childAt(app, i);
            if (!window || !bus.states(window).has(AccessibleState::showing))
                continue;
            if (const auto found = findIn(window, role, name))
                return found;
        }
    }
    return 0;
}

std::vector<std::string> ProgramFixture::namesIn(AtspiNode root, const std::string& role,
                                                 AccessibleState state) {
    std::vector<std::string> names;
    std::vector<AtspiNode> stack{root};
    int budget = 3000;
    while (!stack.empty() && budget-- > 0) {
        const auto node = stack.back();
        stack.pop_back();
        if (bus.role(node) == role && bus.states(node).has(state))
            names.push_back(bus.name(node));
        if (bus.role(node) == "table" || bus.role(node) == "tree table")
            continue;
        const auto count = bus.childCount(node);
        for (std::int32_t i = count - 1; i >= 0; --i) {
            if (const auto child = bus.childAt(node, i))
                stack.push_back(child);
        }
    }
    return names;
}

bool ProgramFixture::click(AtspiNode node) {
    const auto frame = bus.extents(node);
    if (!frame)
        return false;
    return desktoptest::clickAt(static_cast<int>(frame->x + frame->width / 2),
                                static_cast<int>(frame->y + frame->height / 2));
}

std::optional<std::string> ProgramFixture::gtk3ShownFolderName(AtspiNode dialog) {
    // The path bar's buttons are toggle buttons; the shown folder's is the pressed one.
    const auto pressed = namesIn(dialog, "toggle button", AccessibleState::checked);
    for (const auto& name : pressed) {
        if (name != "Create Folder")
            return name;
    }
    return std::nullopt;
}

std::optional<std::string> ProgramFixture::gtk3FileName(AtspiNode dialog) {
    const auto field = findIn(dialog, "text");
    if (!field)
        return std::nullopt;
    const auto content = bus.text(field);
    return content ? std::optional<std::string>(content->text) : std::nullopt;
}

std::optional<ScreenRect> ProgramFixture::frameAround(std::int32_t pid, AtspiNode window) {
    std::optional<ScreenRect> frame;
    const bool framed = waitFor(10, [&] {
        const auto client = bus.extents(window);
        if (!client)
            return false;
        // Around the window (GTK 3 gives the frame as its window's place), and no more
        // than a window manager's borders wider.
        for (const auto& candidate : desktoptest::framesOf(pid)) {
            if (candidate.x <= client->x && candidate.y <= client->y &&
                candidate.x + candidate.width >= client->x + client->width &&
                candidate.y + candidate.height >= client->y + client->height &&
                candidate.width <= client->width + 40 && candidate.height <= client->height + 80) {
                frame = candidate;
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(framed) << "the window manager does not frame the window";
    return frame;
}

std::vector<ScreenRect> ProgramFixture::programWindows() const {
    return desktoptest::mappedWindowsOf(programPID());
}

void ProgramFixture::saveEvidence() {
    const auto stem = fs::current_path() / "program-failures" /
                      (std::string(currentTest().test_suite_name()) + "." + currentTest().name());
    fs::create_directories(stem.parent_path());
    const std::string command = "import -window root '" + stem.string() + ".png' >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
    nlohmann::json trees = nlohmann::json::array();
    for (const auto& fixture : fixtures_)
        trees.push_back(AtspiTreeDump::dumpApplication(bus, fixture->processID()));
    if (program_)
        trees.push_back(AtspiTreeDump::dumpApplication(bus, program_->processID()));
    trees.erase(std::remove(trees.begin(), trees.end(), nullptr), trees.end());
    std::ofstream(stem.string() + ".json") << trees.dump(1);
    std::ofstream(stem.string() + ".log") << programLog();
    if (!startedAgainLog.empty())
        std::ofstream(stem.string() + ".started-again.log") << readFile(startedAgainLog);
    std::cerr << "evidence saved at " << stem << ".png/.json/.log\n";
}

}  // namespace wayrune::programtest
