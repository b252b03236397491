// Prints the accessible tree of one process as JSON. Used to record fixtures.
//
//   wayrune-atspi-dump <pid>
//   wayrune-atspi-dump --after <pid> <seconds> [keysym...]
//
// The second form presses the keys (a shortcut, as DesktopInput types it), listens to the
// bus for that long and then prints every application of the process that the desktop
// lists or an event named: Chromium's file dialogs belong to an application of their own
// that the desktop does not list.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DesktopInput.hpp"
#include "LinuxAccessibility/Bus/AtspiTreeDump.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

namespace {

int dumpAfterEvents(wayrune::LibAtspiSource& source, std::int32_t pid, double seconds,
                    const std::vector<std::string>& keys) {
    std::set<wayrune::AtspiNode> applications;
    source.setEventHandler([&](const wayrune::AtspiEvent& event) {
        if (event.pid == pid && event.type.starts_with("window:")) {
            if (const auto app = source.applicationOf(event.source))
                applications.insert(app);
        }
    });
    source.listen();
    if (!keys.empty() && !wayrune::desktoptest::pressKeys(keys)) {
        std::cerr << "could not press the keys\n";
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        source.dispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const auto app : source.applications()) {
        if (source.processOf(app) == pid)
            applications.insert(app);
    }
    auto trees = nlohmann::json::array();
    for (const auto app : applications) {
        auto tree = wayrune::AtspiTreeDump::dump(source, app);
        tree["pid"] = pid;
        tree["toolkit"] = source.toolkitName(app);
        trees.push_back(std::move(tree));
    }
    std::cout << trees.dump(1) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool after = argc >= 4 && std::string(argv[1]) == "--after";
    if (argc != 2 && !after) {
        std::cerr << "usage: wayrune-atspi-dump <pid>\n"
                     "       wayrune-atspi-dump --after <pid> <seconds> [keysym...]\n";
        return 2;
    }
    wayrune::LibAtspiSource source;
    if (!source.isAvailable()) {
        std::cerr << "no accessibility bus\n";
        return 1;
    }
    if (after) {
        return dumpAfterEvents(source, std::atoi(argv[2]), std::atof(argv[3]),
                               std::vector<std::string>(argv + 4, argv + argc));
    }
    const auto tree = wayrune::AtspiTreeDump::dumpApplication(source, std::atoi(argv[1]));
    if (tree.is_null()) {
        std::cerr << "no application with that process on the bus\n";
        return 1;
    }
    std::cout << tree.dump(1) << "\n";
    return 0;
}
