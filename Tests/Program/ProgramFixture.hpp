#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DesktopFixture.hpp"
#include "DesktopWindows.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

namespace wayrune::programtest {

using desktoptest::Fixture;
using desktoptest::ScreenRect;
namespace fs = std::filesystem;

// One rule of the memory database, as the program stored it.
struct StoredRule {
    std::string sourceType;
    std::string value;
    std::string action;
    std::string folderPath;
    std::string scope;  // the application a rule of one application's is for
};

// The built program, started as a user starts it, in the virtual session of
// scripts/desktop-test.sh: a separate process with a HOME and XDG folders of its own (under
// the test's folder), onboarding marked complete and automatic update checks off through
// the stored settings, verbose logging on. The test drives real dialogs of fixture
// applications with synthetic input and looks at what a user would see: the dialogs'
// folders and names over the accessibility bus, the program's windows on the X server,
// the rules in its database.
//
// Every wait is a poll with a deadline. On failure the screenshot, the accessible trees of
// the fixtures and of the program, and the program's log go to "program-failures/" beside
// the test binary.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A desktop entry in the program's data folder for an application whose windows have
    // the class `id`; call before `startProgram`.
    void installDesktopEntry(const std::string& id, const std::string& name);
    // Starts the program with these command-line arguments; false (with a test failure)
    // when it does not come up in time.
    bool startProgram(const std::vector<std::string>& arguments = {});
    // Ends it as a user's logout does (SIGTERM); its exit status, or nothing on time-out.
    std::optional<int> stopProgram();
    std::int32_t programPID() const { return program_ ? program_->processID() : 0; }
    std::string programLog() const;
    // Starts the program a second time with these arguments, in the same folders, as a
    // user typing `wayrune --open-settings rules` does while it runs; the second start's
    // exit status (its output goes into `startedAgainLog`), or nothing on time-out.
    std::optional<int> startProgramAgain(std::vector<std::string> arguments);

    // Starts a fixture application in the session, its output read through a pipe.
    Fixture& launch(std::vector<std::string> arguments, bool withInput = false);
    // The GTK 3 "editor" fixture (its dialogs carry extra combo boxes) with these
    // arguments, run by Debian's python3, whose bindings see GTK.
    static std::vector<std::string> gtk3Editor(std::vector<std::string> arguments);

    // Polls `done` every 20 ms until it holds or `seconds` pass; whether it held.
    static bool waitFor(double seconds, const std::function<bool()>& done);

    // Pins `folder` for the Save dialogs of `application` in the program's database, as
    // the user does from the bar; call before `startProgram`.
    void remember(const fs::path& folder, const std::string& application = "wayrune-gtk3-editor");
    // The memory database's rules, read beside the running program.
    std::vector<StoredRule> storedRules() const;

    // The bus, read by the test itself.
    LibAtspiSource bus;
    // The first shown top-level object of the process whose name is `title`, or 0.
    AtspiNode windowTitled(std::int32_t pid, const std::string& title);
    // A shown object below `root` with this role and name (any when empty), or 0.
    AtspiNode findIn(AtspiNode root, const std::string& role, const std::string& name = {});
    // The same among every shown top-level object of the process.
    AtspiNode findInProcess(std::int32_t pid, const std::string& role, const std::string& name);
    // The names of the objects below `root` with this role and state.
    std::vector<std::string> namesIn(AtspiNode root, const std::string& role,
                                     AccessibleState state);
    // Clicks the middle of an object with the pointer.
    bool click(AtspiNode node);

    // What a GTK 3 file dialog shows: the folder's name on its path bar's pressed button
    // and the text of its name field.
    std::optional<std::string> gtk3ShownFolderName(AtspiNode dialog);
    std::optional<std::string> gtk3FileName(AtspiNode dialog);

    // The frame the window manager draws around `window` of process `pid` (its newest
    // managed window), title bar included, once it manages it; nothing (with a test
    // failure) when it does not within the time. A window is on the bus before it is framed.
    std::optional<ScreenRect> frameAround(std::int32_t pid, AtspiNode window);

    // The program's viewable windows on the X server.
    std::vector<ScreenRect> programWindows() const;

    // The stored settings the program starts with (changed before `startProgram`): those
    // of a user who finished the onboarding and checks for updates by hand, verbose, so a
    // failure's log tells what the program saw.
    nlohmann::json settings = {
        {"checkForUpdatesAutomatically", false}, {"verboseLogging", true}, {"appLanguage", "en"}};
    // Whether the onboarding is stored as finished; a first run's program starts with it.
    bool onboardingCompleted = true;
    // The program `startProgram` starts: the built one unless changed.
    fs::path programExecutable = WAYRUNE_PROGRAM;

    // The test's own folder (inside the session's HOME) and the program's HOME in it.
    fs::path work;
    fs::path programHome;
    fs::path startedAgainLog;

private:
    std::vector<std::string> programEnvironment() const;
    void saveEvidence();

    std::unique_ptr<Fixture> program_;
    std::vector<std::unique_ptr<Fixture>> fixtures_;
};

}  // namespace wayrune::programtest
