#include "WayruneApp/Delegate/LoginItemService.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Support/Core/TempFolder.hpp"
#include "WayruneApp/Entry/DesktopSession.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XDGAutostartLoginItem, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    TempFolder folder;
    XDGAutostartLoginItem item(folder / "autostart", "/opt/wayrune/bin/wayrune");
    EXPECT_FALSE(item.isEnabled());
    item.registerItem();
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.entryFile(), folder / "autostart" / "com.wayrune.app.desktop");
    const auto entry = contents(item.entryFile());
    EXPECT_NE(entry.find("Exec=\"/opt/wayrune/bin/wayrune\"\n"), std::string::npos);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "autostart"),
                            std::filesystem::directory_iterator()),
              1);
    item.unregisterItem();
    EXPECT_FALSE(item.isEnabled());
    item.unregisterItem();  // nothing to remove is no error
}

TEST(XDGAutostartLoginItem, ExecLineQuotesWhatTheFormatReserves) {
    EXPECT_NE(XDGAutostartLoginItem::desktopEntry("/home/a b/100%/$x\"y`z\\w")
                  .find("Exec=\"/home/a b/100%%/\\\\$x\\\\\"y\\\\`z\\\\\\\\w\"\n"),
              std::string::npos);
    EXPECT_THROW(XDGAutostartLoginItem::desktopEntry("/bin/evil\nExec=rm"), WayruneError);
}

TEST(XDGAutostartLoginItem, AFolderThatCannotBeWrittenFailsLoudly) {
    TempFolder folder;
    std::ofstream(folder / "autostart") << "a file in the way";
    XDGAutostartLoginItem item(folder / "autostart", "/usr/bin/wayrune");
    EXPECT_THROW(item.registerItem(), WayruneError);
    EXPECT_FALSE(item.isEnabled());
}

TEST(XDGAutostartLoginItem, AutostartFolderFollowsTheConfigHome) {
    EXPECT_EQ(XDGAutostartLoginItem::autostartFolder({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}),
              std::filesystem::path("/c/autostart"));
    EXPECT_EQ(XDGAutostartLoginItem::autostartFolder({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}}),
              std::filesystem::path("/h/.config/autostart"));
}

TEST(DesktopSession, DisplayAndBuildTreeChecks) {
    EXPECT_FALSE(DesktopSession::isAvailable({}));
    EXPECT_TRUE(DesktopSession::isAvailable({{"DISPLAY", ":0"}}));
    EXPECT_TRUE(DesktopSession::isAvailable({{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_TRUE(DesktopSession::isAvailable({{"QT_QPA_PLATFORM", "offscreen"}}));
    EXPECT_FALSE(DesktopSession::isAvailable({{"QT_QPA_PLATFORM", "xcb"}}));

    EXPECT_TRUE(DesktopSession::isInsideFolder("/src/build/app/wayrune", "/src/build/app"));
    EXPECT_FALSE(DesktopSession::isInsideFolder("/usr/local/bin/wayrune", "/src/build/app"));
    EXPECT_FALSE(
        DesktopSession::isInsideFolder("/src/build/application/wayrune", "/src/build/app"));
    EXPECT_FALSE(DesktopSession::isInsideFolder("/usr/bin/wayrune", ""));
}

}  // namespace
}  // namespace wayrune::test
