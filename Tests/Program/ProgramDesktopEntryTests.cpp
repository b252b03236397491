// The program as the desktop knows it through its desktop entry: its windows carry the
// class the entry names, and an installed copy registers itself to start at login with an
// autostart entry that starts that copy.

#include <cstdlib>
#include <fstream>
#include <string>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"
#include "ProgramWindows.hpp"

namespace wayrune::programtest {
namespace {

// The value of `key` in a desktop entry file; empty when it has none.
std::string entryValue(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

// An Exec value as a shell reads it: the desktop entry's escapes of a string value undone
// (the quoting inside stays, for the shell to take apart as the session's launcher does).
std::string unescapedValue(const std::string& value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            result += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            result += value[++i];
        } else {
            result += value[i];
        }
    }
    return result;
}

class ProgramDesktopEntry : public ProgramFixture {
protected:
    // The class names of the program's windows titled `title`, once one is shown.
    std::vector<WindowClass> classesOf(const std::string& title) {
        std::vector<WindowClass> found;
        waitFor(20, [&] {
            found.clear();
            for (const auto& window : windowClassesOf(programPID())) {
                if (window.title == title)
                    found.push_back(window);
            }
            return !found.empty();
        });
        return found;
    }

    void expectClassOfEntry(const std::string& title, const fs::path& entry) {
        const auto wanted = entryValue(entry, "StartupWMClass");
        ASSERT_FALSE(wanted.empty()) << entry << " names no StartupWMClass";
        const auto windows = classesOf(title);
        ASSERT_FALSE(windows.empty()) << "no window \"" << title << "\" on the X server";
        for (const auto& window : windows) {
            EXPECT_EQ(window.className, wanted)
                << "\"" << title << "\" has WM_CLASS (\"" << window.instanceName << "\", \""
                << window.className << "\"); " << entry << " says StartupWMClass=" << wanted;
        }
    }
};

// The windows a user opens, the onboarding and the settings, carry the class the desktop
// entry names: task bars and docks group them under the entry's name and icon.
TEST_F(ProgramDesktopEntry, WindowsCarryTheClassTheDesktopEntryNames) {
    onboardingCompleted = false;
    ASSERT_TRUE(startProgram());
    expectClassOfEntry("Welcome to Wayrune", WAYRUNE_DESKTOP_ENTRY);
    ASSERT_TRUE(stopProgram().has_value());

    onboardingCompleted = true;
    ASSERT_TRUE(startProgram({"--open-settings"}));
    expectClassOfEntry("Wayrune Settings & Rules", WAYRUNE_DESKTOP_ENTRY);
}

// Installed with cmake into a prefix, as a user installs it: "Launch Wayrune at login"
// turned on in that copy writes an autostart entry whose Exec line is that copy, and
// running the line as the session's launcher does starts it.
TEST_F(ProgramDesktopEntry, LaunchAtLoginFromAnInstalledCopyStartsThatCopy) {
    const auto prefix = work / "prefix";
    const auto installLog = work / "install.log";
    const std::string install = "cmake --install '" + std::string(WAYRUNE_BUILD_TREE) +
                                "' --prefix '" + prefix.string() + "' >'" + installLog.string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const auto installed = prefix / "bin" / "wayrune";
    ASSERT_TRUE(fs::exists(installed));
    const auto installedEntry = prefix / "share" / "applications" / "com.wayrune.app.desktop";
    ASSERT_TRUE(fs::exists(installedEntry));

    programExecutable = installed;
    ASSERT_TRUE(startProgram({"--open-settings", "preferences"}));
    const auto settingsWindow = [&] {
        return windowTitled(programPID(), "Wayrune Settings & Rules");
    };
    ASSERT_TRUE(waitFor(20, [&] { return settingsWindow() != 0; }));
    expectClassOfEntry("Wayrune Settings & Rules", installedEntry);
    AtspiNode toggle = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        return (toggle = findIn(settingsWindow(), "check box", "Launch Wayrune at login")) != 0;
    }));
    EXPECT_FALSE(bus.states(toggle).has(AccessibleState::checked));
    // Below the page's fold: taken by the keyboard, as a user tabbing to it does.
    ASSERT_TRUE(bus.grabFocus(toggle));
    ASSERT_TRUE(waitFor(5, [&] { return bus.states(toggle).has(AccessibleState::focused); }));
    ASSERT_TRUE(desktoptest::pressKeys({"space"}));

    const auto autostart = programHome / "config" / "autostart" / "com.wayrune.app.desktop";
    ASSERT_TRUE(waitFor(10, [&] { return fs::exists(autostart); }))
        << "no autostart entry after turning launch at login on\n"
        << programLog();
    EXPECT_TRUE(bus.states(toggle).has(AccessibleState::checked));
    const auto exec = unescapedValue(entryValue(autostart, "Exec"));
    EXPECT_EQ(exec, "\"" + installed.string() + "\"");
    ASSERT_TRUE(stopProgram().has_value());
    // The next start reads the settings this run stored, the setting among them.
    const auto stored = programHome / "config" / "com.wayrune.app" / "defaults.json";
    settings = nlohmann::json::parse(std::ifstream(stored))["com.wayrune.app.settings.v1"];
    EXPECT_EQ(settings.value("launchAtLogin", false), true) << settings.dump();

    // The login: the session's launcher runs the Exec line, a shell's quoting rules apply.
    programExecutable = "/bin/sh";
    ASSERT_TRUE(startProgram({"-c", "exec " + exec}));
    std::error_code error;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(programPID()) + "/exe", error), installed);
    EXPECT_TRUE(fs::exists(autostart)) << "the started copy removed its autostart entry";
}

}  // namespace
}  // namespace wayrune::programtest
