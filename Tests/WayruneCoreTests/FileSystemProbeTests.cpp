#include "WayruneCore/FileSystemProbe.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

class SystemFileSystemProbeTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wayrune-probe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "dir");
        std::ofstream(root / "file.txt") << "x";
        fs::create_directory_symlink(root / "dir", root / "link");
        fs::create_symlink(root / "gone", root / "dangling");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string at(const std::string& name) const { return (root / name).string(); }

    fs::path root;
    SystemFileSystemProbe probe;
};

TEST_F(SystemFileSystemProbeTest, AnswersFromTheRealFileSystem) {
    EXPECT_TRUE(probe.exists(at("dir")));
    EXPECT_TRUE(probe.isDirectory(at("dir")));
    EXPECT_TRUE(probe.isReadable(at("dir")));
    EXPECT_TRUE(probe.exists(at("file.txt")));
    EXPECT_FALSE(probe.isDirectory(at("file.txt")));
    EXPECT_TRUE(probe.isDirectory(at("link")));  // links are followed
    EXPECT_FALSE(probe.exists(at("dangling")));
    EXPECT_FALSE(probe.exists(at("missing")));
    EXPECT_FALSE(probe.isReadable(at("missing")));
    EXPECT_FALSE(probe.exists(""));
    // A NUL would cut the question short to the existing "dir".
    EXPECT_FALSE(probe.exists(at("dir") + "\0/missing"s));
    EXPECT_FALSE(probe.isDirectory(at("dir") + "\0/missing"s));
    EXPECT_FALSE(probe.isReadable(at("dir") + "\0/missing"s));
    EXPECT_EQ(probe.volumesRoot(), "/Volumes");
    EXPECT_EQ(SystemFileSystemProbe("/media/me/").volumesRoot(), "/media/me");
}

TEST_F(SystemFileSystemProbeTest, KnowsHomeCurrentDirectoryAndUsers) {
    const auto current = probe.currentDirectory();
    ASSERT_TRUE(current);
    EXPECT_EQ(fs::path(*current), fs::current_path());
    const std::string home = probe.homeDirectory();
    EXPECT_TRUE(home.starts_with("/"));
    EXPECT_TRUE(home == "/" || !home.ends_with("/"));
    EXPECT_EQ(probe.homeDirectoryOfUser("root"), "/root");
    EXPECT_EQ(probe.homeDirectoryOfUser("no-such-user-wayrune"), std::nullopt);
    EXPECT_EQ(probe.homeDirectoryOfUser(""), std::nullopt);
    EXPECT_EQ(probe.homeDirectoryOfUser("root\0x"s), std::nullopt);
}

TEST_F(SystemFileSystemProbeTest, IsThePathUtilitiesDefault) {
    EXPECT_TRUE(PathUtilities::isDirectoryAvailable(at("dir") + "/"));
    EXPECT_FALSE(PathUtilities::isDirectoryAvailable(at("file.txt")));
    EXPECT_EQ(PathUtilities::nearestAvailableAncestor(at("dir/a/b")), at("dir"));
    EXPECT_EQ(PathUtilities::normalizeDirectory("x/../y"), (fs::current_path() / "y").string());
}

}  // namespace
}  // namespace wayrune
