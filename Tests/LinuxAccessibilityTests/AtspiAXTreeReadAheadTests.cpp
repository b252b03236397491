#include <gtest/gtest.h>

#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

// zenity's Save dialog as recorded, read through the tree.
struct SaveDialog {
    FakeAtspiSource source;
    AtspiAXTree tree{source, treeOptions({recordedHome, recordedFolder})};
    SaveDialog() {
        source.addApplication(recordedTree("zenity-save"));
        source.together = true;
    }

    // The questions read ahead for `node`, merged.
    AtspiSource::ReadAhead askedOf(AtspiNode node) const {
        AtspiSource::ReadAhead merged;
        for (const auto& [asked, questions] : source.readAheads) {
            if (asked != node)
                continue;
            merged.states = merged.states || questions.states;
            merged.nameAndDescription = merged.nameAndDescription || questions.nameAndDescription;
            merged.extents = merged.extents || questions.extents;
            merged.children = merged.children || questions.children;
        }
        return merged;
    }
};

TEST(AtspiAXTreeReadAheadTest, EveryChildsStatesAreReadAheadAndOnlyTheShownOnesInFull) {
    SaveDialog dialog;
    // "Places": a viewport that is shown and two scroll bars that are not.
    const auto places = dialog.source.find("scroll pane", "Places");
    ASSERT_NE(places, 0u);
    const auto records = dialog.tree.childrenWithAttributes(places);
    ASSERT_EQ(records.size(), 1u);
    const auto viewport = records.front().node;
    EXPECT_EQ(dialog.source.role(viewport), "viewport");
    const auto all = dialog.source.children(places);
    ASSERT_EQ(all.size(), 3u);
    for (const auto child : all) {
        SCOPED_TRACE(dialog.source.role(child));
        const auto asked = dialog.askedOf(child);
        EXPECT_TRUE(asked.states);
        EXPECT_EQ(asked.nameAndDescription, child == viewport);
        EXPECT_EQ(asked.extents, child == viewport);
    }
}

TEST(AtspiAXTreeReadAheadTest, ChildrenAreListedWithTheirRecordButNeverALongListsRows) {
    SaveDialog dialog;
    const auto places = dialog.source.find("scroll pane", "Places");
    const auto viewport = dialog.source.children(places).front();
    // The first time an object is seen its role is not known: nothing is listed unasked.
    auto records = dialog.tree.childrenWithAttributes(places);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().children, std::nullopt);
    EXPECT_FALSE(dialog.askedOf(viewport).children);
    // Then its children come with its record, as the bus lists them.
    records = dialog.tree.childrenWithAttributes(places);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(dialog.askedOf(viewport).children);
    EXPECT_EQ(records.front().children, dialog.source.children(viewport));

    // A list box's rows (thousands, maybe) wait until they are asked for.
    const auto list = dialog.source.children(viewport).front();
    ASSERT_EQ(dialog.source.role(list), "list box");
    dialog.source.readAheads.clear();
    for (int pass = 0; pass < 2; ++pass) {
        records = dialog.tree.childrenWithAttributes(viewport, dialog.source.children(viewport));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().node, list);
        EXPECT_EQ(records.front().children, std::nullopt);
    }
    EXPECT_FALSE(dialog.askedOf(list).children);
    // Asked for, the list's shown rows are read as before.
    EXPECT_EQ(dialog.tree.childrenWithAttributes(list).size(), 4u);
}

TEST(AtspiAXTreeReadAheadTest, ChildrenListedBeforeAreNotAskedForAgain) {
    SaveDialog dialog;
    const auto places = dialog.source.find("scroll pane", "Places");
    const auto listed = dialog.source.children(places);
    const auto before = dialog.source.reads();
    const auto records = dialog.tree.childrenWithAttributes(places, listed);
    ASSERT_EQ(records.size(), 1u);
    // Asking for the children again would read the count and each child once more.
    SaveDialog fresh;
    const auto freshPlaces = fresh.source.find("scroll pane", "Places");
    const auto freshBefore = fresh.source.reads();
    fresh.tree.childrenWithAttributes(freshPlaces);
    EXPECT_LT(dialog.source.reads() - before, fresh.source.reads() - freshBefore);
}

}  // namespace
}  // namespace wayrune
