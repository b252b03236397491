#include <gtest/gtest.h>

#include <filesystem>

#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

PropertyListValue text(std::string value) {
    return {std::move(value)};
}
PropertyListValue texts(const Strings& values) {
    PropertyListValue::Array items;
    for (const auto& v : values)
        items.push_back(text(v));
    return {std::move(items)};
}

class RecentNavDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("wayrune-recent-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        for (int i = 0; i < 30; ++i)
            fs::create_directories(dir("d" + std::to_string(i)));
        driver.files().home = (root / "home").string();
    }
    void TearDown() override { fs::remove_all(root); }

    std::string dir(const std::string& name) const { return (root / name).string(); }
    Strings dirs(int from, int to) const {
        Strings result;
        for (int i = from; i < to; ++i)
            result.push_back(dir("d" + std::to_string(i)));
        return result;
    }
    void writeSandboxFile(const std::string& id, PropertyListValue content) {
        const auto folder = root / "home/Library/Containers" / id / "Data/Library/Preferences";
        fs::create_directories(folder);
        ASSERT_TRUE(writePropertyListFile((folder / (id + ".plist")).string(), content));
    }

    fs::path root;
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
};

TEST_F(RecentNavDirectoriesTest, SourcesInOrderWithoutDuplicates) {
    const PropertyListValue::Data mark{'b', '1'};
    const PropertyListValue::Data webMark{'b', '2'};
    world.setBookmark(mark, "file://" + dir("d0"));
    world.setBookmark(webMark, "https://example.com/");
    world.setPreference(
        "com.apple.appkit.xpc.openAndSavePanelService", "NSOSPRecentPlaces",
        {PropertyListValue::Array{{webMark}, {mark}, {PropertyListValue::Data{'x'}}}});
    world.setPreference("com.example.host", "NSNavLastRootDirectory", text(dir("d1")));
    world.setPreference("com.example.host", "NSNavRecentPlaces", texts({dir("d0"), dir("d2")}));
    writeSandboxFile("com.example.host",
                     {PropertyListValue::Dictionary{{"NSNavLastRootDirectory", text(dir("d3"))},
                                                    {"NSNavRecentPlaces", texts({dir("d4")})}}});
    world.setPreference(std::string(PanelAXDriver::anyApplicationDomain), "NSNavLastRootDirectory",
                        text(dir("d5")));
    world.setPreference("com.apple.finder", "GoToField", text(dir("d6")));

    EXPECT_EQ(
        driver.recentNavDirectories("com.example.host"),
        (Strings{dir("d0"), dir("d1"), dir("d2"), dir("d3"), dir("d4"), dir("d5"), dir("d6")}));
    // Without a host identifier only the panel service, the global domain and the Finder.
    EXPECT_EQ(driver.recentNavDirectories(""), (Strings{dir("d0"), dir("d5"), dir("d6")}));
}

TEST_F(RecentNavDirectoriesTest, LongSourcesAreCutButRecentPlacesAreNot) {
    world.setPreference("com.apple.finder", "GoToFieldHistory", texts(dirs(0, 30)));
    EXPECT_EQ(driver.recentNavDirectories(""), dirs(0, 20));
    world.setPreference("com.example.host", "NSNavRecentPlaces", texts(dirs(0, 30)));
    EXPECT_EQ(driver.recentNavDirectories("com.example.host"), dirs(0, 30));
}

TEST_F(RecentNavDirectoriesTest, DeletedFoldersFallBackOneLevel) {
    world.setPreference("com.apple.finder", "GoToFieldHistory",
                        texts({dir("d1/gone"), dir("gone/deeper"), "", "relative"}));
    const auto result = driver.recentNavDirectories("");
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.front(), dir("d1"));
    EXPECT_EQ(std::count(result.begin(), result.end(), dir("gone")), 0);
}

TEST_F(RecentNavDirectoriesTest, UnsafeBundleIdentifiersReadNoHostSources) {
    // A host identifier that would climb out of the containers folder reads nothing of its own.
    fs::create_directories(root / "home/Library/Containers/x/Data/Library/Preferences");
    for (const auto* id :
         {"../x", "com..example", ".hidden", "com/example", "com.example.", "a b"}) {
        world.setPreference(id, "NSNavLastRootDirectory", text(dir("d7")));
        EXPECT_EQ(driver.recentNavDirectories(id), Strings{}) << id;
    }
    writeSandboxFile("com.example-app_2",
                     {PropertyListValue::Dictionary{{"NSNavLastRootDirectory", text(dir("d8"))}}});
    EXPECT_EQ(driver.recentNavDirectories("com.example-app_2"), Strings{dir("d8")});
}

TEST(PropertyListTest, ReadsWhatItWritesAndRejectsGarbage) {
    const auto file = (fs::temp_directory_path() / "wayrune-plist-roundtrip.plist").string();
    const PropertyListValue value{PropertyListValue::Dictionary{
        {"a", text("x")}, {"b", {PropertyListValue::Data{1, 2, 3}}}, {"c", texts({"1", "2"})}}};
    ASSERT_TRUE(writePropertyListFile(file, value));
    EXPECT_EQ(readPropertyListFile(file), value);
    fs::remove(file);
    EXPECT_EQ(readPropertyListFile(file), std::nullopt);
    EXPECT_EQ(parsePropertyList("not a plist"), std::nullopt);
    EXPECT_EQ(parsePropertyList(""), std::nullopt);
}

}  // namespace
}  // namespace wayrune
