#include "PanelBridge/Jump/SaveProbe.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

// A folder in memory: entries with their dates, and what cannot be read.
class MemoryFiles final : public PanelFileSystem {
public:
    std::optional<FileFacts> facts(const std::string& path) const override {
        const auto found = files.find(path);
        if (found == files.end())
            return std::nullopt;
        return found->second;
    }
    std::optional<std::vector<std::string>> entries(const std::string& path) const override {
        if (unlistable.contains(path))
            return std::nullopt;
        std::vector<std::string> names;
        const auto prefix = path + "/";
        for (const auto& [entry, facts] : files) {
            if (entry.starts_with(prefix) && entry.find('/', prefix.size()) == std::string::npos)
                names.push_back(entry.substr(prefix.size()));
        }
        return names;
    }
    std::optional<std::string> displayName(const std::string&) const override { return {}; }
    std::string homeDirectory() const override { return "/home/tester"; }
    std::string userShortName() const override { return "tester"; }
    std::string userFullName() const override { return "Test User"; }

    std::map<std::string, FileFacts> files;
    std::set<std::string> unlistable;
};

constexpr double since = 100;
const std::string folder = "/saves";

struct Entry {
    std::string name;
    double modified = 120;  // after `since`
    bool regular = true;
};

struct InspectCase {
    const char* name;
    std::optional<std::string> filename;
    std::string client;
    bool clickedSave;
    std::vector<Entry> entries;
    std::optional<double> folderDate;  // nothing: the folder cannot be read
    std::optional<double> previousDate;
    bool listable;
    SaveProbe::Result expected;
};

struct InspectTest : ::testing::TestWithParam<InspectCase> {};

TEST_P(InspectTest, Inspects) {
    const auto& c = GetParam();
    MemoryFiles files;
    if (c.folderDate) {
        FileFacts facts;
        facts.isDirectory = true;
        facts.contentModificationDate = c.folderDate;
        files.files[folder] = facts;
    }
    for (const auto& entry : c.entries) {
        FileFacts facts;
        facts.isDirectory = !entry.regular;
        facts.isRegularFile = entry.regular;
        facts.contentModificationDate = entry.modified;
        facts.creationDate = entry.modified;
        files.files[folder + "/" + entry.name] = facts;
    }
    if (!c.listable)
        files.unlistable.insert(folder);
    const SaveProbe probe{folder, c.filename, since, c.client, c.clickedSave};
    EXPECT_EQ(probe.inspect(c.previousDate, files), c.expected);
}

const std::string weChat = "com.tencent.xinWeChat";
const std::string editor = "com.example.editor";
const SaveProbe::Result foundByName{true, std::nullopt};

const InspectCase inspectCases[] = {
    {"ExpectedName", "notes.txt", editor, false, {{"notes.txt"}}, 150, {}, true, foundByName},
    {"ExpectedNameDownloading",
     "notes.txt",
     editor,
     false,
     {{"notes.txt.crdownload"}},
     150,
     {},
     true,
     foundByName},
    {"NumberedDuplicate",
     "notes.txt",
     editor,
     false,
     {{"notes (1).txt"}},
     150,
     {},
     true,
     foundByName},
    {"ExtensionAppended", "image", editor, false, {{"image.png"}}, 150, {}, true, foundByName},
    {"ExpectedNameButOld",
     "notes.txt",
     editor,
     false,
     {{"notes.txt", 50}, {"other.txt"}},
     150,
     {},
     true,
     {false, 150}},
    {"MessengerRewriteOneFile",
     "photo.jpg",
     weChat,
     false,
     {{"wx_camera_1700000000123.jpg"}},
     150,
     {},
     true,
     {true, 150}},
    {"MessengerRewriteTwoFiles",
     "photo.jpg",
     weChat,
     false,
     {{"wx_camera_1700000000123.jpg"}, {"wx_camera_1700000000456.jpg"}},
     150,
     {},
     true,
     {false, 150}},
    {"MessengerRewriteFiveDigits",
     "photo.jpg",
     weChat,
     false,
     {{"wx_12345.jpg"}},
     150,
     {},
     true,
     {false, 150}},
    {"RewriteOfAnotherApplication",
     "photo.jpg",
     editor,
     false,
     {{"wx_camera_1700000000123.jpg"}},
     150,
     {},
     true,
     {false, 150}},
    {"UnreadNameSaveClickedOneNewFile",
     {},
     editor,
     true,
     {{"Untitled.pdf"}, {".DS_Store"}},
     150,
     {},
     true,
     {true, 150}},
    {"UnreadNameSaveClickedTwoNewFiles",
     {},
     editor,
     true,
     {{"a.pdf"}, {"b.pdf"}},
     150,
     {},
     true,
     {false, 150}},
    {"UnreadNameNewFolderIsNoFile",
     {},
     editor,
     true,
     {{"New Folder", 120, false}},
     150,
     {},
     true,
     {false, 150}},
    {"FolderUnchangedSinceTheDialogClosed",
     "photo.jpg",
     weChat,
     false,
     {{"wx_camera_1700000000123.jpg"}},
     90,
     {},
     true,
     {false, 90}},
    {"FolderUnchangedSinceThePreviousLook",
     "photo.jpg",
     weChat,
     false,
     {{"wx_camera_1700000000123.jpg"}},
     150,
     150,
     true,
     {false, 150}},
    {"FolderUnreadable", "photo.jpg", weChat, false, {}, {}, {}, true, {false, std::nullopt}},
    {"FolderUnlistable",
     "photo.jpg",
     weChat,
     false,
     {{"wx_camera_1700000000123.jpg"}},
     150,
     {},
     false,
     {false, 150}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InspectTest, ::testing::ValuesIn(inspectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* expected;
    const char* candidate;
    bool matches;
};

TEST(SaveProbeNames, SavedEntryMatching) {
    const NameCase cases[] = {
        {"notes.txt", "NOTES.TXT", true},
        {"  notes.txt\n", "notes.txt", true},
        {"notes.txt", "notes.txt.part", true},
        {"notes.txt", "notes.txt.Download", true},
        {"notes.txt", ".crdownload", false},
        {"notes.txt", "notes copy.txt", true},
        {"notes.txt", "notes-2.txt", true},
        {"notes.txt", "notes.md", false},
        {"notes.txt", "notes final.txt", false},
        {"archive.tar", "archive.tar.gz", true},
        {"report", "report (2).pdf", true},
        {"report", "report (2)", true},
        {"report", "reports", false},
        {"", "notes.txt", false},
        {"notes.txt", " ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveProbe::filenameMatchesSavedEntry(c.expected, c.candidate), c.matches)
            << '"' << c.expected << "\" vs \"" << c.candidate << '"';
    }
}

TEST(SaveProbeNames, DuplicateStems) {
    for (const char* accepted : {"report", "report (2)", "report 2", "report-2", "report_12",
                                 "report copy", "report copy 3", "report 副本", "Report (３)"}) {
        EXPECT_TRUE(SaveProbe::isDeduplicatedStem(accepted, "report")) << accepted;
    }
    for (const char* rejected :
         {"report (a)", "report ()", "report final", "reports", "report copy x", "rep"}) {
        EXPECT_FALSE(SaveProbe::isDeduplicatedStem(rejected, "report")) << rejected;
    }
    EXPECT_FALSE(SaveProbe::isDeduplicatedStem("report", ""));
}

}  // namespace
}  // namespace wayrune
