// The program's automatic jump on a GTK 3 editor, as a user meets it: the remembered
// folder, whatever its letters, shown by the next Save dialog by itself with the suggested
// name kept.

#include <chrono>
#include <fstream>
#include <thread>

#include "MemoryEngine/MemoryStore.hpp"
#include "ProgramFixture.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune::programtest {
namespace {

class ProgramJump : public ProgramFixture {
protected:
    // The folder the program remembers for the editor's Save dialogs, pinned by the user,
    // written into its database before it starts.
    void remember(const fs::path& folder) {
        const auto database = programHome / "data" / "Wayrune" / "memory.sqlite";
        fs::create_directories(database.parent_path());
        const SystemWallClock clock;
        SystemUuidGenerator uuids;
        MemoryStore store("file://" + database.string(), {clock, uuids});
        store.pinFolder(folder.string(), ContextKey::app("wayrune-gtk3-editor", AppCategory::other),
                        PanelActionType::save);
    }
};

TEST_F(ProgramJump, TheNextSaveDialogShowsARememberedNonAsciiFolderByItselfWithTheNameKept) {
    const auto start = work / "Start";
    const auto remembered = work / "Проекты 2026 · 项目资料 · Café";
    fs::create_directories(start);
    fs::create_directories(remembered);
    remember(remembered);
    ASSERT_TRUE(startProgram());

    auto& editor = launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt"}));
    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    ASSERT_TRUE(
        waitFor(15, [&] { return gtk3ShownFolderName(dialog) == remembered.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    // The name the dialog suggested is back once the jump is done.
    ASSERT_TRUE(waitFor(10, [&] { return gtk3FileName(dialog) == "report.txt"; }))
        << "name: " << gtk3FileName(dialog).value_or("-");

    // The user saves: the file lands in the remembered folder under the suggested name.
    // GTK ignores an accept pressed while it still loads the folder it just went to.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto save = findIn(dialog, "push button", "Save");
    ASSERT_NE(save, 0);
    ASSERT_TRUE(click(save));
    ASSERT_EQ(editor.waitForExit(10), 0);
    EXPECT_EQ(editor.printed(), (remembered / "report.txt").string() + "\n");
    EXPECT_TRUE(fs::exists(remembered / "report.txt"));
}

}  // namespace
}  // namespace wayrune::programtest
