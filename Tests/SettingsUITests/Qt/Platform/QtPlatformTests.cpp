#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "SettingsUI/Qt/Platform/QtDesktopServices.hpp"
#include "SettingsUI/Qt/Platform/QtFileStore.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

TEST(QtFileStoreTest, WritesReplaceTheFileInOneStepAndReadBack) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("backup.json")).toStdString();
    QtFileStore files;
    files.writeAtomically(path, "{\"first\": 1}");
    files.writeAtomically(path, "{\"second\": 2}");
    EXPECT_EQ(files.readAll(path), "{\"second\": 2}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "no temporary left behind";
}

TEST(QtFileStoreTest, AFailedWriteThrowsAndLeavesThePreviousFile) {
    QTemporaryDir folder;
    const std::filesystem::path locked = folder.filePath(QStringLiteral("locked")).toStdString();
    std::filesystem::create_directory(locked);
    const std::string path = (locked / "backup.json").string();
    QtFileStore files;
    EXPECT_THROW(files.readAll((locked / "missing.json").string()), WayruneError);
    files.writeAtomically(path, "kept");
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running with the right to write anywhere";
    }
    EXPECT_THROW(files.writeAtomically(path, "lost"), WayruneError);
    EXPECT_EQ(files.readAll(path), "kept");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(QtFileStoreTest, AWriteUnderAFileInsteadOfAFolderFailsWithAStorageError) {
    QTemporaryDir folder;
    const std::string notAFolder = folder.filePath(QStringLiteral("plain")).toStdString();
    QtFileStore files;
    files.writeAtomically(notAFolder, "x");
    try {
        files.writeAtomically(notAFolder + "/backup.json", "lost");
        FAIL() << "the write must fail";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
        EXPECT_NE(error.message().find("backup.json"), std::string::npos);
    }
    EXPECT_EQ(files.readAll(notAFolder), "x");
}

TEST(QtDesktopServicesTest, RefusesWhatIsNoWebLinkOrAbsoluteFolderWithoutAskingTheDesktop) {
    QtDesktopServices desktop;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",
                            "https://", "not a url"}) {
        EXPECT_FALSE(desktop.openURL(url)) << url;
    }
    EXPECT_FALSE(desktop.openFolder("Documents/Tax"));
    EXPECT_FALSE(desktop.openFolder("/no/such/folder/anywhere"));
    EXPECT_FALSE(desktop.revealInFileManager("relative/item"));
}

}  // namespace
}  // namespace wayrune
