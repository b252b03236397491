#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

const std::set<std::string> recordedFolders{"/tmp", "/tmp/wayrune-run", recordedHome,
                                            recordedHome + "/w", recordedFolder};

// A recorded dialog read through the caching source and the tree, stacked as the driver
// stacks them, the tree learning from every event.
struct Stacked {
    FakeAtspiSource* bus = nullptr;
    AtspiNode desktop = 0;
    AtspiNode app = 0;
    std::int32_t pid = 0;
    std::unique_ptr<CachingAtspiSource> cached;
    std::unique_ptr<AtspiAXTree> tree;

    explicit Stacked(const std::string& name) {
        auto fake = std::make_unique<FakeAtspiSource>();
        bus = fake.get();
        const auto recorded = recordedTree(name);
        pid = recorded.value("pid", 0);
        app = bus->addApplication(recorded);
        desktop = bus->addApplication({{"role", "desktop frame"}, {"pid", 1}, {"children", {}}});
        cached = std::make_unique<CachingAtspiSource>(std::move(fake));
        auto options = treeOptions(recordedFolders);
        options.windowFrame = [](std::int32_t, const std::string&) {
            return std::optional<AtspiRect>(AtspiRect{40, 30, 900, 700});
        };
        tree = std::make_unique<AtspiAXTree>(*cached, std::move(options));
        cached->setEventHandler([this](const AtspiEvent& event) { tree->noteEvent(event); });
    }

    // What a detection pass and the bridge read of the application, every record of its
    // dialog in order.
    std::vector<AtspiAXAttributes> scan() {
        std::vector<AtspiAXAttributes> records;
        tree->application(pid);
        tree->focusedWindow(app);
        tree->focusedElement(app);
        std::vector<AtspiNode> stack;
        for (const auto& window : tree->childrenWithAttributes(app)) {
            records.push_back(window.attributes);
            tree->dialogOf(window.node);
            stack.push_back(window.node);
        }
        while (!stack.empty()) {
            const auto node = stack.back();
            stack.pop_back();
            tree->text(node);
            tree->selectedChildren(node);
            tree->parent(node);
            for (const auto& child : tree->childrenWithAttributes(node)) {
                records.push_back(child.attributes);
                stack.push_back(child.node);
            }
        }
        return records;
    }
};

// An object that goes forgets what the tree and the caching source knew of it, and a new
// application empties the tables of applications; libatspi delivers either in the middle
// of whatever read is waiting for its answer. Afterwards the dialog reads as before.
TEST(EventsWithinReadsTest, WhatIsForgottenWithinAnyReadLeavesTheDialogAsItWas) {
    const std::vector<std::string_view> calls{"states",
                                              "name",
                                              "description",
                                              "role",
                                              "childCount",
                                              "childAt",
                                              "parent",
                                              "applications",
                                              "toolkitName",
                                              "toolkitVersion",
                                              "applicationOf",
                                              "accessibleId",
                                              "extents",
                                              "text",
                                              "isEditableText",
                                              "labelledBy",
                                              "selectedChildren",
                                              "attributes",
                                              "documentAttributes"};
    for (const auto* name : {"zenity-save", "zenity-open", "gtk4-save", "qt-save"}) {
        const auto expected = Stacked(name).scan();
        ASSERT_GT(expected.size(), 10u) << name;
        for (const auto call : calls) {
            for (const bool objectGoes : {true, false}) {
                for (const int nth : {0, 3}) {
                    SCOPED_TRACE(std::string(name) +
                                 (objectGoes ? ": an object goes" : ": an application comes") +
                                 " within read " + std::to_string(nth) + " of " +
                                 std::string(call));
                    Stacked stacked(name);
                    int seen = 0;
                    stacked.bus->emitWithinEveryRead([&](std::string_view read, AtspiNode node) {
                        if (read != call || node == stacked.desktop || seen++ != nth)
                            return;
                        if (objectGoes)
                            stacked.bus->emit({"window:destroy", node, 0, 0, 0, 0});
                        else
                            stacked.bus->emit({"object:children-changed:add", stacked.desktop, 0, 0,
                                               0, stacked.app});
                    });
                    stacked.scan();
                    stacked.scan();
                    stacked.bus->emitWithinEveryRead(nullptr);
                    EXPECT_EQ(stacked.scan(), expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace wayrune
