#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <fstream>

#include "Support/Core/TempFolder.hpp"
#include "SettingsUI/Qt/Rules/RulesPageEnvironment.hpp"
#include "SettingsUITests/Favicons/FaviconStoreFixture.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

// The application's services find what this user has: an application by its desktop
// entry and a site's icon in a browser profile, both under the environment's folders.
TEST(RulesPageEnvironment, FindsApplicationsAndFaviconsUnderTheUsersFolders) {
    TempFolder home;
    const auto entry = home.path() / ".local/share/applications/org.gimp.GIMP.desktop";
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nName=GIMP\nIcon=gimp\n";

    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    FaviconStoreFixture chrome(BrowserFamily::chromium,
                               home.path() / ".config/chromium/Default/Favicons");
    chrome.addIcon({"https://example.com/"}, {{{png.begin(), png.end()}, 16}});

    VirtualLoop loop;
    RulesPageEnvironment environment(
        loop, Environment{{"HOME", home.path().string()}, {"XDG_DATA_DIRS", "/nonexistent"}});
    RulesPageServices services = environment.services();
    const auto gimp = services.applications.resolve("org.gimp.GIMP");
    ASSERT_TRUE(gimp);
    EXPECT_EQ(gimp->name, "GIMP");
    const auto icon = loop.runTask(services.favicons.icon("example.com", {}));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image.width, 16);
}

}  // namespace
}  // namespace wayrune::test
