#include <gtest/gtest.h>

#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

// GTK 3's dialog, whose reads the caching source keeps, beside the same tree from an
// application of another toolkit, whose reads it passes on.
TEST(CachingReadAheadTest, OnlyTheObjectsNotKeptAreListedAndReadAheadUnderneath) {
    auto inner = std::make_unique<FakeAtspiSource>();
    auto* bus = inner.get();
    auto gtk3 = recordedTree("zenity-save");
    gtk3["toolkitVersion"] = "3.24.38";
    const auto kept = bus->addApplication(gtk3);
    auto gecko = recordedTree("zenity-save");
    gecko["pid"] = 4242;
    gecko["toolkit"] = "Gecko";
    gecko["toolkitVersion"] = "115.6.0";
    const auto passed = bus->addApplication(gecko);
    CachingAtspiSource source(std::move(inner));

    const auto keptWindow = bus->childAt(kept, 0);
    const auto passedWindow = bus->childAt(passed, 0);
    source.readAhead({keptWindow, passedWindow}, {.states = true});
    ASSERT_EQ(bus->readAheads.size(), 1u);
    EXPECT_EQ(bus->readAheads.front().first, passedWindow);

    // Both list their children as the bus has them, the kept one by count and index.
    EXPECT_EQ(source.children(keptWindow), bus->children(keptWindow));
    EXPECT_EQ(source.children(passedWindow), bus->children(passedWindow));
    EXPECT_EQ(source.childCount(keptWindow),
              static_cast<std::int32_t>(bus->children(keptWindow).size()));
}

}  // namespace
}  // namespace wayrune
