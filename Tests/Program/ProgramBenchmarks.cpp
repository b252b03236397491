// Run by hand, in the session of scripts/desktop-test.sh (not part of ctest):
//   bash scripts/desktop-test.sh --run build/bench/Tests/Program/ProgramBenchmarks
// From a Save dialog's window appearing to the dialog showing the remembered folder, in the
// running program, over 20 dialogs of the GTK 3 editor; next to GTK's own time to show a
// folder whose path is typed into the name field and entered. Prints median and spread.

#include <algorithm>
#include <chrono>
#include <iostream>

#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int dialogs = 20;

class ProgramBenchmark : public ProgramFixture {
protected:
    template <class Done>
    static std::optional<double> secondsUntil(double deadline, Done done) {
        const auto start = SteadyClock::now();
        while (!done()) {
            const double elapsed =
                std::chrono::duration<double>(SteadyClock::now() - start).count();
            if (elapsed > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(SteadyClock::now() - start).count();
    }

    // GTK ignores an accept pressed while it still loads a folder.
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }

    static void report(const std::string& what, std::vector<double> samples) {
        std::sort(samples.begin(), samples.end());
        if (samples.empty()) {
            std::cout << what << ": no samples\n";
            return;
        }
        const auto at = [&](double q) {
            return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
        };
        std::cout << what << ": n=" << samples.size() << " median=" << at(0.5) * 1000
                  << " ms, p10=" << at(0.1) * 1000 << " ms, p90=" << at(0.9) * 1000
                  << " ms, min=" << samples.front() * 1000 << " ms, max=" << samples.back() * 1000
                  << " ms\n";
    }

    std::size_t consumed = 0;
};

TEST_F(ProgramBenchmark, RememberedFolderAgainstTypedPath) {
    const auto start = work / "Start";
    const auto learned = work / "Bench été";
    fs::create_directories(start);
    fs::create_directories(learned);
    ASSERT_TRUE(startProgram());

    std::vector<std::string> arguments = {
        "--save", "--file",         "report.txt", "--repeat",    std::to_string(dialogs + 1),
        "--dir",  learned.string(), "--dir",      start.string()};
    {
        auto& editor = launch(gtk3Editor(arguments), true);
        AtspiNode dialog = 0;
        ASSERT_TRUE(waitFor(
            20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
        ASSERT_NE(dialog, 0);
        ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
        ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
        ASSERT_TRUE(waitFor(10, [&] { return !storedRules().empty(); }));
        std::vector<double> remembered;
        for (int i = 0; i < dialogs; ++i) {
            // Each "ready" ends the previous dialog; wait for a new one after the last.
            ASSERT_TRUE(waitFor(10, [&] {
                return editor.printed().substr(consumed).find("ready") != std::string::npos;
            }));
            consumed = editor.printed().size();
            // The click on Save counts as the user's input for a moment: a dialog opened
            // within the typing guard would not be jumped.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            editor.send("next");
            dialog = 0;
            ASSERT_TRUE(waitFor(20, [&] {
                return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0;
            }));
            const auto taken = secondsUntil(
                15, [&] { return gtk3ShownFolderName(dialog) == learned.filename().string(); });
            if (taken)
                remembered.push_back(*taken);
            ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
            settle();
            ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
        }
        report("program: dialog shown to remembered folder", remembered);
    }
    stopProgram();

    // GTK alone: the path typed into the name field and entered.
    auto& editor = launch(gtk3Editor({"--save", "--file", "report.txt", "--repeat",
                                      std::to_string(dialogs), "--dir", start.string()}),
                          true);
    consumed = 0;
    std::vector<double> typed;
    for (int i = 0; i < dialogs; ++i) {
        if (i > 0) {
            ASSERT_TRUE(waitFor(10, [&] {
                return editor.printed().substr(consumed).find("ready") != std::string::npos;
            }));
            consumed = editor.printed().size();
            editor.send("next");
        }
        AtspiNode dialog = 0;
        ASSERT_TRUE(waitFor(20, [&] {
            return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0 &&
                   gtk3ShownFolderName(dialog) == start.filename().string();
        }));
        const auto field = findIn(dialog, "text");
        ASSERT_NE(field, 0);
        ASSERT_TRUE(bus.setTextContents(field, learned.string() + "/"));
        ASSERT_TRUE(bus.doAction(field, "activate"));
        const auto taken = secondsUntil(
            15, [&] { return gtk3ShownFolderName(dialog) == learned.filename().string(); });
        if (taken)
            typed.push_back(*taken);
        ASSERT_TRUE(bus.setTextContents(field, "report.txt"));
        settle();
        ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
    }
    report("GTK: typed path entered to folder shown", typed);
}

}  // namespace
}  // namespace wayrune::programtest
