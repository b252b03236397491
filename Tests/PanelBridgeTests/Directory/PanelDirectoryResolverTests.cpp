#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class PanelDirectoryResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("wayrune-resolver-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        home = (root / "home").string();
        for (const auto* dir : {"Desktop/project/deep", "Downloads", "Documents/a", "Documents/ab",
                                "Music", "other/Reports", "more/Reports"}) {
            fs::create_directories(fs::path(home) / dir);
        }
        std::ofstream(fs::path(home) / "Desktop/notes.txt") << "x";
        files.home = home;
        files.fullName = "Ada Lovelace";
        files.shortName = "ada";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string path(const std::string& relative) const { return home + "/" + relative; }
    std::string url(const std::string& relative) const { return "file://" + path(relative); }

    std::optional<std::string> resolve(Strings documents, Strings items, Strings directories,
                                       std::optional<std::string> popUp,
                                       std::optional<std::string> previous = std::nullopt,
                                       Strings hints = {}) const {
        return resolver.resolve(documents, items, directories, popUp, previous, hints, home,
                                exists);
    }

    fs::path root;
    std::string home;
    FakePanelFileSystem files;
    PanelDirectoryResolver resolver{files};
    PanelDirectoryResolver::DirectoryExists exists = [](const std::string& p) {
        return PathUtilities::isDirectoryAvailable(p);
    };
};

TEST_F(PanelDirectoryResolverTest, ExplicitEvidence) {
    // A document naming a file resolves to its folder.
    EXPECT_EQ(resolve({url("Desktop/notes.txt")}, {}, {}, std::nullopt), path("Desktop"));
    // A document that does not fit the pop-up is passed over for the item URLs.
    EXPECT_EQ(resolve({url("Desktop/notes.txt")}, {url("Downloads/a.zip")}, {}, "Downloads"),
              path("Downloads"));
    // The browser's parent-column folder comes before the items.
    EXPECT_EQ(resolve({}, {url("Downloads/a.zip")}, {url("Music")}, std::nullopt), path("Music"));
    // Web addresses and relative texts are no evidence.
    EXPECT_EQ(resolve({"https://example.com/x", "relative/x"}, {}, {}, std::nullopt), std::nullopt);
    // A file URL's path is decoded; a text that only begins with "file:" is no URL and must
    // not be read as a folder below the current one.
    EXPECT_EQ(resolve({}, {url("Desktop/two%20words/x")}, {}, std::nullopt),
              path("Desktop/two words"));
    EXPECT_EQ(resolve({}, {"file:" + path("Music/x.mp3")}, {}, std::nullopt), path("Music"));
    EXPECT_EQ(resolve({}, {url("Desktop/two words/x"), "file:relative/x"}, {}, std::nullopt),
              std::nullopt);
}

TEST_F(PanelDirectoryResolverTest, ItemURLsVoteForTheirFolder) {
    const Strings threeTwo{url("Documents/a/1"), url("Documents/ab/2"), url("Documents/a/3"),
                           url("Documents/ab/4"), url("Documents/a/5")};
    EXPECT_EQ(resolve({}, threeTwo, {}, std::nullopt), path("Documents/a"));
    const Strings even{url("Documents/a/1"), url("Documents/ab/2")};
    EXPECT_EQ(resolve({}, even, {}, std::nullopt), path("Documents/ab"));  // the longer path
    // With a pop-up name only a voted folder that carries it counts as explicit evidence.
    EXPECT_EQ(resolver.resolveExplicit({}, even, {}, "Music", home, exists), std::nullopt);
    EXPECT_EQ(resolver.resolveExplicit({}, even, {}, "a", home, exists), path("Documents/a"));
}

TEST_F(PanelDirectoryResolverTest, LocalisedPopUpNameWalksUpFromThePreviousFolder) {
    files.displayNames[path("Desktop")] = "Bureau";  // whatever the system calls it
    EXPECT_EQ(resolve({}, {}, {}, "Schreibtisch", path("Desktop/project/deep")), path("Desktop"));
    // A child of the previous folder with the shown name.
    EXPECT_EQ(resolve({}, {}, {}, "deep", path("Desktop/project")), path("Desktop/project/deep"));
    // Without a name and without evidence: the previous folder, normalised.
    EXPECT_EQ(resolve({}, {}, {}, "  ", path("Desktop/project/") + "/"), path("Desktop/project"));
}

TEST_F(PanelDirectoryResolverTest, HintsMustAgree) {
    EXPECT_EQ(resolve({}, {}, {}, "Reports", std::nullopt, {path("other/Reports")}),
              path("other/Reports"));
    EXPECT_EQ(
        resolve({}, {}, {}, "Reports", std::nullopt, {path("other/Reports"), path("more/Reports")}),
        std::nullopt);
    EXPECT_EQ(resolve({}, {}, {}, "Reports", std::nullopt, {path("other")}), path("other/Reports"));
}

TEST_F(PanelDirectoryResolverTest, HomeRootAndVolumes) {
    EXPECT_EQ(resolve({}, {}, {}, "Macintosh HD", "/"), "/");
    EXPECT_EQ(resolve({}, {}, {}, "Ada Lovelace"), home);
    EXPECT_EQ(resolve({}, {}, {}, "Téléchargements"), path("Downloads"));
    exists = [](const std::string& p) { return p == "/Volumes/Backup"; };
    EXPECT_EQ(resolve({}, {}, {}, "Backup"), "/Volumes/Backup");
}

TEST_F(PanelDirectoryResolverTest, PopUpNamesThatAreNotOneComponentAreNeverAppended) {
    fs::create_directories(fs::path(home) / "Desktop/sub/inner");
    for (const auto* name : {"..", ".", "sub/inner", "../Downloads"}) {
        const auto result = resolve({}, {}, {}, name, path("Desktop"), {path("Desktop")});
        EXPECT_NE(result, path("Desktop/sub/inner")) << name;
        EXPECT_NE(result, path("Downloads")) << name;
        EXPECT_NE(result, home) << name;
        EXPECT_EQ(result, std::nullopt) << name;
    }
    std::string withNul("Music");
    withNul.push_back('\0');
    EXPECT_FALSE(PanelDirectoryResolver::isSafeComponent(withNul));
}

TEST(PanelDirectoryResolverPathTest, ParentAndAppend) {
    EXPECT_EQ(PanelDirectoryResolver::parentPath("/a/b"), "/a");
    EXPECT_EQ(PanelDirectoryResolver::parentPath("/a"), "/");
    EXPECT_EQ(PanelDirectoryResolver::parentPath("/"), "/");
    EXPECT_EQ(PanelDirectoryResolver::parentPath(""), "");
    EXPECT_EQ(PanelDirectoryResolver::appendingComponent("/", "x"), "/x");
    EXPECT_EQ(PanelDirectoryResolver::appendingComponent("/a", "x"), "/a/x");
}

}  // namespace
}  // namespace wayrune
