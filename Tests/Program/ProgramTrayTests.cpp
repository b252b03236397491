// The running program in a real panel of the session: its icon where the panel shows
// icons, and the menu a click on it opens.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"
#include "ProgramWindows.hpp"

namespace wayrune::programtest {
namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;

// Whether a host of status notifier items registered with the session's watcher.
bool statusNotifierHostIsRegistered() {
    return std::system(
               "dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher "
               "/StatusNotifierWatcher org.freedesktop.DBus.Properties.Get "
               "string:org.kde.StatusNotifierWatcher "
               "string:IsStatusNotifierHostRegistered 2>/dev/null | "
               "grep -q 'boolean true'") == 0;
}

class ProgramTray : public ProgramFixture {
protected:
    // Qt leaves popup menus out of an application's accessible children; a menu shows
    // itself on the bus by the focus of its highlighted item, as a screen reader hears it.
    void followFocus() {
        bus.setEventHandler([this](const AtspiEvent& event) {
            if (event.type == "object:state-changed:focused" && event.detail1 == 1 &&
                event.pid == programPID()) {
                focused_ = event.source;
            }
        });
        ASSERT_TRUE(bus.listen());
    }
    // The item that has the focus in the program, once one has; 0 until then.
    AtspiNode focusedItem() {
        bus.dispatchPending();
        return focused_ && bus.role(focused_) == "menu item" ? focused_ : 0;
    }

    // The names of the menu's shown items, top to bottom.
    std::vector<std::string> itemsOf(AtspiNode menu) {
        std::vector<std::string> names;
        const auto count = bus.childCount(menu);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto item = bus.childAt(menu, i);
            if (item && bus.role(item) == "menu item" &&
                bus.states(item).has(AccessibleState::showing)) {
                names.push_back(bus.name(item));
            }
        }
        return names;
    }

    static std::string listed(const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names)
            text += "\"" + name + "\" ";
        return text;
    }

    void expectMenuOpensOnAClickAt(int x, int y, int panelTop);

private:
    AtspiNode focused_ = 0;
};

// A left click at (x, y) on the program's icon opens its menu, a new window of the
// program wholly on screen above `panelTop`; the menu holds the status line and the
// program's actions, and its settings item opens the settings window.
void ProgramTray::expectMenuOpensOnAClickAt(int x, int y, int panelTop) {
    followFocus();
    const auto before = programWindows().size();
    ASSERT_TRUE(desktoptest::clickAt(x, y));
    // The menu is a new window of the program, wholly on screen above the panel.
    std::optional<ScreenRect> menuWindow;
    ASSERT_TRUE(waitFor(10, [&] {
        const auto windows = programWindows();
        if (windows.size() <= before)
            return false;
        menuWindow = windows.back();
        return true;
    })) << "a left click on the icon opened no menu";
    EXPECT_TRUE(menuWindow->x >= 0 && menuWindow->y >= 0 &&
                menuWindow->x + menuWindow->width <= screenWidth &&
                menuWindow->y + menuWindow->height <= panelTop)
        << "menu at " << menuWindow->x << "," << menuWindow->y << " " << menuWindow->width << "x"
        << menuWindow->height << ", the panel's top at " << panelTop;

    // Its items, read from the menu the first key press highlights in.
    AtspiNode item = 0;
    ASSERT_TRUE(desktoptest::pressKeys({"Down"}));
    ASSERT_TRUE(waitFor(10, [&] { return (item = focusedItem()) != 0; }))
        << "no item of the menu took the keyboard";
    const auto menu = bus.parent(item);
    const auto items = itemsOf(menu);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().rfind("Wayrune · ", 0), 0u) << listed(items);
    const std::vector<std::string> actions(items.begin() + 1, items.end());
    const std::vector<std::string> expected{
        "Pause Path Memory", "Rules & Settings…", "Permissions & Diagnostics…",
        "Show Onboarding…",  "About Wayrune",     "Quit Wayrune"};
    EXPECT_EQ(actions, expected) << listed(items);

    // Its settings item opens the settings window.
    const auto settingsItem = findIn(menu, "menu item", "Rules & Settings…");
    ASSERT_NE(settingsItem, 0);
    ASSERT_TRUE(click(settingsItem));
    EXPECT_TRUE(waitFor(15, [&] { return windowTitled(programPID(), "Wayrune Settings & Rules"); }))
        << "the menu's settings item opened no settings window";
}

// A panel of the XEmbed kind (trayer) docked at the bottom of the screen: the program's
// icon is embedded in it, a left click on the icon opens the menu above the panel, and
// the menu's items do what they say.
TEST_F(ProgramTray, IconSitsInAnXEmbedPanelAndAClickOpensItsMenu) {
    auto& panel = launch({"trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                          "request", "--height", "32", "--SetDockType", "true"});
    // The program looks for a tray once, at its start: the panel must be up before it.
    ASSERT_TRUE(waitFor(20, [] { return systemTrayIsManaged(); }))
        << "the panel did not take the tray selection";
    ASSERT_TRUE(startProgram());
    std::optional<ScreenRect> icon;
    ASSERT_TRUE(waitFor(20, [&] {
        return (icon = windowOfInside(programPID(), panel.processID())).has_value();
    })) << "no window of the program in the panel";
    EXPECT_GE(icon->y, screenHeight - 32) << "the icon is not in the bottom panel";
    EXPECT_GT(icon->width, 8);
    EXPECT_GT(icon->height, 8);
    EXPECT_EQ(programLog().find("has no system tray"), std::string::npos) << programLog();

    expectMenuOpensOnAClickAt(icon->x + icon->width / 2, icon->y + icon->height / 2, icon->y);
}

// A host of status notifier items (the watcher and a standalone panel of them) docked at
// the bottom: the program registers its item, the panel draws its icon, and a left click
// on the icon opens the menu above the panel.
TEST_F(ProgramTray, IconSitsInAStatusNotifierPanelAndAClickOpensItsMenu) {
    // Both narrate every signal: their output goes nowhere, not into the test's pipe.
    launch({"/bin/sh", "-c", "exec status-notifier-watcher >/dev/null 2>&1"});
    auto& panel =
        launch({"/bin/sh", "-c", "exec gtk-sni-tray-standalone --bottom >/dev/null 2>&1"});
    // The program picks the kind of tray once, at its start: the host must be known first.
    ASSERT_TRUE(waitFor(20, [] { return statusNotifierHostIsRegistered(); }))
        << "the panel did not register as a host of status notifier items";
    ASSERT_EQ(findInProcess(panel.processID(), "icon", ""), 0) << "an icon before the program";
    ASSERT_TRUE(startProgram());
    AtspiNode icon = 0;
    ASSERT_TRUE(waitFor(20, [&] { return (icon = findInProcess(panel.processID(), "icon", "")); }))
        << "the panel shows no icon for the program";
    const auto frame = bus.extents(icon);
    ASSERT_TRUE(frame);
    EXPECT_GE(frame->y, screenHeight - 40) << "the icon is not in the bottom panel";
    EXPECT_EQ(programLog().find("has no system tray"), std::string::npos) << programLog();
    expectMenuOpensOnAClickAt(static_cast<int>(frame->x + frame->width / 2),
                              static_cast<int>(frame->y + frame->height / 2),
                              static_cast<int>(frame->y));
}

}  // namespace
}  // namespace wayrune::programtest
