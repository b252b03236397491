#include <gtest/gtest.h>

#include <fstream>

#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/DesktopEntryFile.hpp"

namespace wayrune {
namespace {

using Keys = DesktopEntryFile::Keys;

TEST(DesktopEntryFile, ReadsTheMainGroupAsTheFormatWritesIt) {
    const Keys keys = DesktopEntryFile::parse(
        "# comment\r\n"
        "[Desktop Entry]\r\n"
        " Name = Two\\sWords\\tand\\\\more \r\n"
        "Name=Second\n"
        "Comment=Caf\xC3 \n"
        "Broken line\n"
        "[Desktop Action New]\n"
        "Exec=other\n");
    EXPECT_EQ(keys, (Keys{{"Name", "Two Words\tand\\more"}, {"Comment", "Caf\uFFFD"}}));
}

TEST(DesktopEntryFile, AFileOverTheCapOrNoFileIsNotRead) {
    test::TempFolder folder;
    const auto small = folder / "small.desktop";
    std::ofstream(small) << "[Desktop Entry]\nName=Small\n";
    EXPECT_EQ(DesktopEntryFile::read(small), (Keys{{"Name", "Small"}}));

    const auto large = folder / "large.desktop";
    std::ofstream(large) << "[Desktop Entry]\nName=Large\n"
                         << std::string(DesktopEntryFile::maxBytes, '#');
    EXPECT_EQ(DesktopEntryFile::read(large), std::nullopt);
    EXPECT_EQ(DesktopEntryFile::read(folder / "missing.desktop"), std::nullopt);
    EXPECT_EQ(DesktopEntryFile::read(folder.path()), std::nullopt);
}

}  // namespace
}  // namespace wayrune
