// Prints the accessible tree of one process as JSON: wayrune-atspi-dump <pid>.
// Used by the desktop tests to record a failing dialog and to record fixtures.
#include <cstdlib>
#include <iostream>

#include "LinuxAccessibility/Bus/AtspiTreeDump.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wayrune-atspi-dump <pid>\n";
        return 2;
    }
    wayrune::LibAtspiSource source;
    if (!source.isAvailable()) {
        std::cerr << "no accessibility bus\n";
        return 1;
    }
    const auto tree = wayrune::AtspiTreeDump::dumpApplication(source, std::atoi(argv[1]));
    if (tree.is_null()) {
        std::cerr << "no application with that process on the bus\n";
        return 1;
    }
    std::cout << tree.dump(1) << "\n";
    return 0;
}
