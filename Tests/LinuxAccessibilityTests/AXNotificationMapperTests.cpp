#include <gtest/gtest.h>

#include "LinuxAccessibility/Vocabulary/AXNotificationMapper.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

struct MapperFixture : ::testing::Test {
    FakeAtspiSource source;
    AtspiNode app = source.addApplication(recordedTree("zenity-save"));
    std::int32_t pid = recordedTree("zenity-save").value("pid", 0);
    AtspiAXTree tree{source, treeOptions({})};
    AXNotificationMapper mapper{tree};
    AtspiNode window = source.childAt(app, 0);

    std::vector<std::string> names(const AtspiEvent& event) {
        std::vector<std::string> result;
        for (const auto& notification : mapper.map(event)) {
            EXPECT_EQ(notification.pid, pid);
            result.push_back(notification.name);
        }
        return result;
    }
};

using Names = std::vector<std::string>;

TEST_F(MapperFixture, AFirstActivationAnnouncesTheWindow) {
    EXPECT_EQ(names({"window:activate", window, pid, 0, 0, 0}),
              (Names{"AXWindowCreated", "AXFocusedWindowChanged"}));
    EXPECT_EQ(names({"window:activate", window, pid, 0, 0, 0}), Names{"AXFocusedWindowChanged"});
    // GTK 4 sends no window events: its filler turns active.
    const AtspiNode other = window;
    EXPECT_EQ(names({"object:state-changed:active", other, pid, 1, 0, 0}),
              Names{"AXFocusedWindowChanged"});
}

TEST_F(MapperFixture, QtShowsAndHidesItsDialogs) {
    EXPECT_EQ(names({"object:state-changed:showing", window, pid, 1, 0, 0}),
              Names{"AXWindowCreated"});
    EXPECT_EQ(names({"object:state-changed:showing", window, pid, 0, 0, 0}),
              Names{"AXUIElementDestroyed"});
    // Inside a window, showing changes are no window events.
    const auto field = source.find("text");
    EXPECT_TRUE(names({"object:state-changed:showing", field, pid, 1, 0, 0}).empty());
}

TEST_F(MapperFixture, MapsChangesOfObjects) {
    const auto field = source.find("text");
    EXPECT_EQ(names({"object:text-changed:insert", field, pid, 0, 3, 0}), Names{"AXValueChanged"});
    EXPECT_EQ(names({"object:text-caret-moved", field, pid, 3, 0, 0}),
              Names{"AXSelectedTextChanged"});
    EXPECT_EQ(names({"object:state-changed:focused", field, pid, 1, 0, 0}),
              Names{"AXFocusedUIElementChanged"});
    EXPECT_TRUE(names({"object:state-changed:focused", field, pid, 0, 0, 0}).empty());
    EXPECT_EQ(names({"window:destroy", window, pid, 0, 0, 0}), Names{"AXUIElementDestroyed"});
    EXPECT_EQ(names({"object:selection-changed", field, pid, 0, 0, 0}),
              (Names{"AXSelectedRowsChanged", "AXSelectedChildrenChanged"}));
}

TEST(AXNotificationMapperTest, IgnoresCompletionPopUpsAndAnnouncesNewApplications) {
    FakeAtspiSource source;
    const auto desktop = source.addApplication(
        {{"role", "desktop frame"}, {"pid", 0}, {"children", nlohmann::json::array()}});
    const auto app = source.addApplication(
        {{"role", "application"},
         {"pid", 77},
         {"children", nlohmann::json::array({{{"role", "window"}, {"states", {"showing"}}}})}});
    AtspiAXTree tree(source, treeOptions({}));
    AXNotificationMapper mapper(tree);
    const auto popUp = source.childAt(app, 0);
    EXPECT_TRUE(mapper.map({"window:create", popUp, 77, 0, 0, 0}).empty());
    const auto added = mapper.map({"object:children-changed:add", desktop, 0, 0, 0, app});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front(), (AXMappedNotification{"AXWindowCreated", 77, app}));
}

}  // namespace
}  // namespace wayrune
