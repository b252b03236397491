// The program on a Qt 6 application, as a user meets it: a Save in Qt's own file dialog is
// learned, the application's next Save dialog comes up in the learned folder by itself with
// the suggested name kept, and the bar's undo takes it back.

#include <chrono>

#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

using SteadyClock = std::chrono::steady_clock;

class ProgramQt : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        installDesktopEntry("wayrune-qt-file-dialog", "Qt Fixture");
    }

    // A Qt application showing its Save dialog in `folder`, suggesting `name`; it writes
    // the file it is given and runs on for a moment, as an editor does.
    Fixture& saveDialogIn(const fs::path& folder, const std::string& name) {
        return launch({std::string(WAYRUNE_DESKTOP_BINARIES) + "/wayrune-qt-file-dialog", "--save",
                       "--dir", folder.string(), "--file", name, "--write"});
    }

    AtspiNode dialogOf(const Fixture& application) {
        AtspiNode dialog = 0;
        EXPECT_TRUE(waitFor(20, [&] {
            return (dialog = windowTitled(application.processID(), "Qt Fixture")) != 0;
        }));
        return dialog;
    }

    // What Qt's dialog shows: the folder in its "Look in" box, the text of its name field.
    std::optional<std::string> shownFolder(AtspiNode dialog) {
        const auto box = findIn(dialog, "combo box");
        return box ? std::optional<std::string>(bus.name(box)) : std::nullopt;
    }
    std::optional<std::string> fileName(AtspiNode dialog) {
        const auto field = findIn(dialog, "text", "File name:");
        const auto content = field ? bus.text(field) : std::nullopt;
        return content ? std::optional<std::string>(content->text) : std::nullopt;
    }

    bool ruleStoredFor(const fs::path& folder) const {
        for (const auto& rule : storedRules()) {
            if (rule.action == "save" && rule.folderPath == folder.string())
                return true;
        }
        return false;
    }
};

TEST_F(ProgramQt, LearnsASaveAndReturnsTheNextDialogThereKeepingTheName) {
    const auto start = work / "Start";
    const auto learned = work / "Qt Ablage für 资料";
    fs::create_directories(start);
    fs::create_directories(learned);
    ASSERT_TRUE(startProgram());

    // The user saves where the first dialog opened, the bar beside it.
    auto& first = saveDialogIn(learned, "report.txt");
    const auto saved = dialogOf(first);
    ASSERT_NE(saved, 0);
    ASSERT_TRUE(waitFor(10, [&] { return shownFolder(saved) == learned.string(); }))
        << "shown: " << shownFolder(saved).value_or("-");
    ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
    ASSERT_TRUE(click(findIn(saved, "push button", "Save")));
    ASSERT_EQ(first.waitForExit(15), 0);
    EXPECT_EQ(first.printed(), (learned / "report.txt").string() + "\n");
    ASSERT_TRUE(waitFor(15, [&] { return ruleStoredFor(learned); }))
        << "rules: " << storedRules().size();

    // The next Save dialog of the application opens elsewhere and comes to the learned
    // folder by itself, the suggested name kept.
    auto& next = saveDialogIn(start, "summary.txt");
    const auto dialog = dialogOf(next);
    ASSERT_NE(dialog, 0);
    const auto shown = SteadyClock::now();
    ASSERT_TRUE(waitFor(15, [&] { return shownFolder(dialog) == learned.string(); }))
        << "shown: " << shownFolder(dialog).value_or("-");
    RecordProperty(
        "seconds_to_learned_folder",
        std::to_string(std::chrono::duration<double>(SteadyClock::now() - shown).count()));
    EXPECT_TRUE(waitFor(5, [&] { return fileName(dialog) == "summary.txt"; }))
        << "name: " << fileName(dialog).value_or("-");

    // The bar's undo takes it back where it opened, the name as it was; saved there.
    AtspiNode undo = 0;
    ASSERT_TRUE(waitFor(10, [&] { return (undo = findInProcess(programPID(), "", "Undo")) != 0; }))
        << "program windows: " << programWindows().size();
    ASSERT_TRUE(click(undo));
    EXPECT_TRUE(waitFor(
        10,
        [&] { return shownFolder(dialog) == start.string() && fileName(dialog) == "summary.txt"; }))
        << "shown: " << shownFolder(dialog).value_or("-")
        << ", name: " << fileName(dialog).value_or("-");
    ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
    ASSERT_EQ(next.waitForExit(15), 0);
    EXPECT_EQ(next.printed(), (start / "summary.txt").string() + "\n");
}

}  // namespace
}  // namespace wayrune::programtest
