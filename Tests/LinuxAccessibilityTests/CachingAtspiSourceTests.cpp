#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

using Clock = CachingAtspiSource::Clock;

// A recorded dialog behind the cache, with a clock the test moves.
struct Cached {
    FakeAtspiSource* bus = nullptr;
    AtspiNode app = 0;
    AtspiNode window = 0;
    Clock::time_point time{std::chrono::hours(1)};
    std::unique_ptr<CachingAtspiSource> source;
    std::set<AtspiNode> lists;  // walked past, as a detection pass samples them apart

    explicit Cached(const std::string& tree) {
        auto fake = std::make_unique<FakeAtspiSource>();
        bus = fake.get();
        auto recorded = recordedTree(tree);
        recorded["pid"] = 4242;
        app = bus->addApplication(recorded);
        window = bus->childAt(app, 0);
        for (const auto* role : {"table", "list box", "combo box"}) {
            if (const auto list = bus->find(role))
                lists.insert(list);
        }
        source = std::make_unique<CachingAtspiSource>(std::move(fake), [this] { return time; });
    }

    // What a detection pass reads of every object of the window.
    void walk(AtspiNode node = 0) {
        node = node ? node : window;
        source->states(node);
        source->name(node);
        source->description(node);
        if (lists.contains(node))
            return;
        const auto count = source->childCount(node);
        for (std::int32_t i = 0; i < count; ++i) {
            if (const auto child = source->childAt(node, i))
                walk(child);
        }
    }

    // How many reads of the bus one walk makes.
    std::int64_t readsOfAWalk() {
        const auto before = bus->reads();
        walk();
        return bus->reads() - before;
    }

    void announce(const std::string& type, AtspiNode node, std::int64_t detail = 0,
                  AtspiNode child = 0) {
        bus->emit({type, node, 0, detail, 0, child});
    }
};

TEST(CachingAtspiSourceTest, ReadsAGtk3DialogOnceWhileNothingIsAnnounced) {
    Cached cached("zenity-save");
    EXPECT_GT(cached.readsOfAWalk(), 100);
    EXPECT_EQ(cached.readsOfAWalk(), 0);
    // Events that change nothing kept leave it so.
    cached.announce("object:text-caret-moved", cached.bus->find("text"), 3);
    cached.announce("object:bounds-changed", cached.window);
    EXPECT_EQ(cached.readsOfAWalk(), 0);
    // Texts and positions are always read: a file name is never an old one.
    const auto field = cached.bus->find("text");
    cached.bus->setTextValue(field, "notes.txt");
    EXPECT_EQ(cached.source->text(field)->text, "notes.txt");
}

// Each change GTK 3 makes with the event it sends: the next read shows the change.
struct AnnouncedChange {
    const char* what;
    std::function<void(Cached&)> change;
    std::function<void(Cached&)> check;
};

void PrintTo(const AnnouncedChange& change, std::ostream* out) {
    *out << change.what;
}

class CachingAtspiSourceChangeTest : public ::testing::TestWithParam<AnnouncedChange> {};

TEST_P(CachingAtspiSourceChangeTest, IsReadAfreshAfterItsEvent) {
    Cached cached("zenity-save");
    cached.walk();
    GetParam().change(cached);
    GetParam().check(cached);
}

INSTANTIATE_TEST_SUITE_P(
    Gtk3, CachingAtspiSourceChangeTest,
    ::testing::Values(
        AnnouncedChange{
            "the path bar's checked button moves",
            [](Cached& c) {
                const auto x = c.bus->find("toggle button", "x");
                const auto w = c.bus->find("toggle button", "w");
                c.bus->removeState(x, AccessibleState::checked);
                c.announce("object:state-changed:checked", x, 0);
                c.bus->addState(w, AccessibleState::checked);
                c.announce("object:state-changed:checked", w, 1);
            },
            [](Cached& c) {
                auto dialog =
                    ToolkitDialogs::recognise(*c.source, c.window, "zenity", englishWords());
                ASSERT_TRUE(dialog);
                const std::set<std::string> folders{recordedFolder, recordedHome + "/w"};
                const auto folder = ToolkitDialogs::currentFolder(
                    *c.source, *dialog,
                    [&](const std::string& path) { return folders.contains(path); }, recordedHome);
                EXPECT_EQ(folder, recordedHome + "/w");
            }},
        AnnouncedChange{"a button is renamed",
                        [](Cached& c) {
                            const auto ok = c.bus->find("push button", "OK");
                            c.bus->setName(ok, "Save");
                            c.announce("object:property-change:accessible-name", ok);
                        },
                        [](Cached& c) {
                            EXPECT_NE(c.bus->find("push button", "Save"), 0u);
                            EXPECT_EQ(c.source->name(c.bus->find("push button", "Save")), "Save");
                        }},
        AnnouncedChange{"the label inside a container changes its text",
                        [](Cached& c) {
                            // GTK names a button after the label it holds; only the
                            // label tells.
                            const auto label = c.bus->find("label", "Name:");
                            c.bus->setName(c.bus->parent(label), "File name");
                            c.announce("object:text-changed:insert", label);
                        },
                        [](Cached& c) {
                            const auto label = c.bus->find("label", "Name:");
                            EXPECT_EQ(c.source->name(c.bus->parent(label)), "File name");
                        }},
        AnnouncedChange{"a description changes",
                        [](Cached& c) {
                            const auto ok = c.bus->find("push button", "OK");
                            c.bus->setDescription(ok, "Saves the file");
                            c.announce("object:property-change:accessible-description", ok);
                        },
                        [](Cached& c) {
                            EXPECT_EQ(c.source->description(c.bus->find("push button", "OK")),
                                      "Saves the file");
                        }},
        AnnouncedChange{"a child is removed",
                        [](Cached& c) {
                            const auto ok = c.bus->find("push button", "OK");
                            const auto holder = c.bus->parent(ok);
                            c.bus->detach(ok);
                            c.announce("object:children-changed:remove", holder, 0, ok);
                        },
                        [](Cached& c) {
                            const auto holder = c.bus->parent(c.bus->find("push button", "Cancel"));
                            ASSERT_EQ(c.source->childCount(holder), c.bus->childCount(holder));
                            for (std::int32_t i = 0; i < c.source->childCount(holder); ++i)
                                EXPECT_NE(c.source->name(c.source->childAt(holder, i)), "OK");
                        }},
        AnnouncedChange{"a container is hidden with the buttons inside it",
                        [](Cached& c) {
                            // GTK announces the container only; what it holds stops
                            // showing with it.
                            const auto ok = c.bus->find("push button", "OK");
                            const auto holder = c.bus->parent(ok);
                            c.bus->removeState(holder, AccessibleState::showing);
                            c.bus->removeState(ok, AccessibleState::showing);
                            c.announce("object:state-changed:showing", holder, 0);
                        },
                        [](Cached& c) {
                            EXPECT_FALSE(c.source->states(c.bus->find("push button", "OK"))
                                             .has(AccessibleState::showing));
                        }},
        AnnouncedChange{"the dialog closes",
                        [](Cached& c) {
                            c.bus->removeState(c.window, AccessibleState::showing);
                            c.bus->addState(c.window, AccessibleState::defunct);
                            c.announce("window:destroy", c.window);
                        },
                        [](Cached& c) {
                            EXPECT_TRUE(c.source->states(c.window).has(AccessibleState::defunct));
                        }},
        AnnouncedChange{"the application leaves the bus",
                        [](Cached& c) {
                            const auto desktop = c.bus->addApplication(
                                {{"role", "desktop frame"}, {"pid", 1}, {"children", {}}});
                            c.bus->removeApplication(c.app);
                            c.bus->addState(c.window, AccessibleState::defunct);
                            c.announce("object:children-changed:remove", desktop, 0, c.app);
                        },
                        [](Cached& c) {
                            EXPECT_TRUE(c.source->states(c.window).has(AccessibleState::defunct));
                        }}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CachingAtspiSourceTest, KeepsNothingOfOtherToolkitsTransientObjectsOrLists) {
    for (const auto* tree : {"gtk4-save", "qt-save"}) {
        SCOPED_TRACE(tree);
        Cached cached(tree);
        cached.walk();
        const auto again = cached.readsOfAWalk();
        EXPECT_GT(again, 20);
        EXPECT_EQ(cached.readsOfAWalk(), again);
    }
    Cached cached("zenity-save");
    cached.walk();
    const auto table = cached.bus->find("table");
    const auto cell = cached.bus->find("table cell");
    cached.bus->addState(cell, AccessibleState::transient);
    cached.announce("object:state-changed:transient", cell, 1);
    for (int pass = 0; pass < 2; ++pass) {
        const auto before = cached.bus->reads();
        cached.source->name(cell);
        cached.source->childCount(table);
        EXPECT_GE(cached.bus->reads() - before, 2);
    }
}

TEST(CachingAtspiSourceTest, KeepsNoValueReadWhileItsProcessAnnouncedAChangeOrLeftUnanswered) {
    Cached cached("zenity-save");
    const auto ok = cached.bus->find("push button", "OK");
    // An event arrives while the states are read: what they said may be older than it.
    cached.bus->emitWithinNextStates({"object:state-changed:focused", cached.window, 0, 1, 0, 0});
    cached.source->states(ok);
    auto before = cached.bus->reads();
    cached.source->states(ok);
    EXPECT_GT(cached.bus->reads(), before);

    // An object that does not answer says nothing about itself.
    cached.source->states(ok);
    cached.bus->setHung(ok, true);
    EXPECT_EQ(cached.source->name(ok), "");
    cached.bus->setHung(ok, false);
    EXPECT_EQ(cached.source->name(ok), "OK");
}

// What GTK 3 may announce while any read waits for its answer, each dropping kept values
// of the object read or of more.
struct DropWithinRead {
    const char* what;
    std::function<AtspiEvent(Cached&, AtspiNode desktop, AtspiNode read)> event;
};

TEST(CachingAtspiSourceTest, KeepsItsWordWhenWhatItKeepsIsDroppedWithinAnyRead) {
    const std::vector<DropWithinRead> drops{
        {"an object is shown",
         [](Cached& c, AtspiNode, AtspiNode) {
             return AtspiEvent{"object:state-changed:showing", c.window, 0, 1, 0, 0};
         }},
        {"an application registers",
         [](Cached& c, AtspiNode desktop, AtspiNode) {
             return AtspiEvent{"object:children-changed:add", desktop, 0, 0, 0, c.app};
         }},
        {"the object read goes",
         [](Cached&, AtspiNode, AtspiNode read) {
             return AtspiEvent{"window:destroy", read, 0, 0, 0, 0};
         }},
        {"the object read is taken out of its parent",
         [](Cached& c, AtspiNode, AtspiNode read) {
             return AtspiEvent{
                 "object:children-changed:remove", c.bus->parent(read), 0, 0, 0, read};
         }},
    };
    const std::vector<std::string_view> calls{
        "states",  "name",        "description",    "role",         "childCount",
        "childAt", "toolkitName", "toolkitVersion", "applications", "doAction"};
    for (const auto& drop : drops) {
        for (const auto call : calls) {
            for (const int nth : {0, 1, 7}) {
                SCOPED_TRACE(std::string(drop.what) + " within read " + std::to_string(nth) +
                             " of " + std::string(call));
                Cached cached("zenity-save");
                const auto desktop = cached.bus->addApplication(
                    {{"role", "desktop frame"}, {"pid", 1}, {"children", {}}});
                int seen = 0;
                cached.bus->emitWithinEveryRead([&](std::string_view read, AtspiNode node) {
                    if (read == call && node != desktop && seen++ == nth)
                        cached.bus->emit(drop.event(cached, desktop, node));
                });
                const auto ok = cached.bus->find("push button", "OK");
                for (int pass = 0; pass < 2; ++pass) {
                    cached.walk();
                    cached.source->children(cached.window);
                    cached.source->doAction(ok, "click");
                }
                // Nothing read in the middle of a drop stands for the object afterwards.
                cached.bus->emitWithinEveryRead(nullptr);
                EXPECT_EQ(cached.source->name(ok), "OK");
                const auto holder = cached.bus->parent(ok);
                EXPECT_EQ(cached.source->childCount(holder), cached.bus->childCount(holder));
                EXPECT_EQ(cached.source->children(holder), cached.bus->children(holder));
            }
        }
    }
}

TEST(CachingAtspiSourceTest, ReadsAfreshAfterActingAndAfterTheLongestReuse) {
    Cached cached("zenity-save");
    cached.walk();
    EXPECT_TRUE(cached.source->doAction(cached.bus->find("push button", "OK"), "click"));
    EXPECT_GT(cached.readsOfAWalk(), 100);
    EXPECT_EQ(cached.readsOfAWalk(), 0);
    cached.time += CachingAtspiSource::longestReuse;
    EXPECT_GT(cached.readsOfAWalk(), 100);
}

}  // namespace
}  // namespace wayrune
