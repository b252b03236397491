// The navigator of GTK 3 and Qt dialogs over their recorded trees, the fake bus playing the
// toolkit's part: what it does with a written path and with an activation.
#include "LinuxAccessibility/Toolkits/ToolkitNavigator.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

constexpr const char* target = "/tmp/wayrune-run/home/w/target";

bool isDirectory(const std::string&) {
    return true;
}

// The actions done other than writing text: activations and presses.
long acceptsIn(const FakeAtspiSource& bus) {
    return std::count_if(bus.performed.begin(), bus.performed.end(),
                         [](const std::string& done) { return !done.starts_with("set "); });
}

struct ToolkitNavigatorTest : ::testing::Test {
    FakeAtspiSource source;
    std::optional<RecognisedDialog> dialog;

    void load(const std::string& name) {
        const auto app = source.addApplication(recordedTree(name));
        dialog = ToolkitDialogs::recognise(source, source.childAt(app, 0), "", englishWords());
        ASSERT_TRUE(dialog);
    }
    bool navigate() { return ToolkitNavigator::navigate(source, *dialog, target, isDirectory); }
    // GTK 3 takes the folder on the `taking`-th activation of the name field and empties it.
    void gtkTakesOnActivation(int taking) {
        source.onAction = [this, taking, count = 0](AtspiNode node,
                                                    std::string_view action) mutable {
            if (action == "activate" && ++count == taking)
                source.setTextValue(node, "");
        };
    }
};

TEST_F(ToolkitNavigatorTest, Gtk3SaveActivatesAgainWhileGtkLeavesThePathUntaken) {
    load("zenity-save");
    gtkTakesOnActivation(3);  // GTK was still loading its first folder twice
    EXPECT_TRUE(navigate());
    EXPECT_EQ(acceptsIn(source), 3);
    EXPECT_EQ(source.performed.front(),
              "set #" + std::to_string(dialog->nameField) + " " + target + "/");

    // A dialog that never takes it is given a bounded number of activations.
    source.performed.clear();
    gtkTakesOnActivation(0);
    EXPECT_FALSE(navigate());
    EXPECT_EQ(acceptsIn(source), 4);
}

TEST(ToolkitNavigatorAcceptTest, NeverAcceptsOverTextItDidNotWrite) {
    // A key of the user's lands in the field right after the path was written: activating
    // or pressing accept now would save a file under that half-typed name.
    for (const auto* tree : {"zenity-save", "qt-save"}) {
        SCOPED_TRACE(tree);
        FakeAtspiSource bus;
        const auto app = bus.addApplication(recordedTree(tree));
        const auto dialog = ToolkitDialogs::recognise(bus, bus.childAt(app, 0), "", englishWords());
        ASSERT_TRUE(dialog);
        bus.onSet = [&bus](AtspiNode node, const std::string& text) {
            bus.setTextValue(node, text + "x");
        };
        EXPECT_FALSE(ToolkitNavigator::navigate(bus, *dialog, target, isDirectory));
        EXPECT_EQ(acceptsIn(bus), 0) << bus.performed.back();
    }
}

}  // namespace
}  // namespace wayrune
