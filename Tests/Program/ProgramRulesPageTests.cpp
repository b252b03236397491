// The settings window's rules page of the running program lists what it learned: a Save is
// learned, `wayrune --open-settings rules` typed while it runs hands over to it, and its
// window shows the rule, read over the accessibility bus as a screen reader reads it.

#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramRulesPage : public ProgramFixture {};

TEST_F(ProgramRulesPage, ASecondStartOpensTheRunningProgramsRulesPageListingTheLearnedRule) {
    installDesktopEntry("wayrune-qt-file-dialog", "Qt Fixture");
    const auto learned = work / "Dossier appris à garder";
    fs::create_directories(learned);
    ASSERT_TRUE(startProgram());

    auto& dialog = launch({std::string(WAYRUNE_DESKTOP_BINARIES) + "/wayrune-qt-file-dialog",
                           "--save", "--dir", learned.string(), "--file", "report.txt", "--write"});
    AtspiNode window = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (window = windowTitled(dialog.processID(), "Qt Fixture")) != 0; }));
    ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
    ASSERT_TRUE(click(findIn(window, "push button", "Save")));
    ASSERT_EQ(dialog.waitForExit(15), 0);
    ASSERT_TRUE(waitFor(15, [&] { return !storedRules().empty(); }));

    // The second start hands over and ends; it is not a second program.
    EXPECT_EQ(startProgramAgain({"--open-settings", "rules"}), 0);
    EXPECT_FALSE(programLog().empty());
    ASSERT_TRUE(waitFor(10, [&] {
        return programLog().find("Settings window shown at rules (visible: yes)") !=
               std::string::npos;
    })) << "the running program was not asked";

    // Its rules page lists the rule: the application's name, and the folder it keeps.
    AtspiNode row = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        return (row = findInProcess(programPID(), "list item", "Qt Fixture")) != 0;
    })) << "no row for the learned rule";
    EXPECT_EQ(bus.description(row), learned.string());
}

}  // namespace
}  // namespace wayrune::programtest
