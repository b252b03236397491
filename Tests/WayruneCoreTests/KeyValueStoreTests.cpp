#include "WayruneCore/KeyValueStore.hpp"

#include "WayruneCore/WayruneError.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace wayrune {
namespace {

class JsonFileKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("wayrune-kv-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        file = folder / "com.wayrune.app" / "defaults.json";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(JsonFileKeyValueStoreTest, PersistsAcrossInstancesWithOwnerOnlyPermissions) {
    {
        JsonFileKeyValueStore store(file);
        store.setValue("count", 3);
        store.setValue("flag", true);
        store.setValue("gone", "x");
        store.removeValue("gone");
    }
    JsonFileKeyValueStore reopened(file);
    EXPECT_EQ(reopened.integer("count"), 3);
    EXPECT_TRUE(reopened.boolean("flag"));
    EXPECT_FALSE(reopened.value("gone"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(JsonFileKeyValueStoreTest, IllFormedTextDoesNotBlockLaterSaves) {
    JsonFileKeyValueStore store(file);
    store.setValue("bad", std::string("a\xFF"));
    store.setValue("count", 2);
    JsonFileKeyValueStore reopened(file);
    EXPECT_EQ(reopened.integer("count"), 2);
    EXPECT_EQ(reopened.text("bad"), "a\xEF\xBF\xBD");
}

TEST_F(JsonFileKeyValueStoreTest, AFailedSaveIsAStorageErrorAndKeepsTheValue) {
    // The folder the file would live in is a regular file, so nothing can be written.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "com.wayrune.app") << "in the way";
    JsonFileKeyValueStore store(file);
    try {
        store.setValue("count", 5);
        FAIL() << "expected a storage error";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
    }
    EXPECT_EQ(store.integer("count"), 5);
}

TEST_F(JsonFileKeyValueStoreTest, KeepsAnUnreadableFileAside) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not json {";
    JsonFileKeyValueStore store(file);
    EXPECT_FALSE(store.value("anything"));
    store.setValue("a", 1);
    std::ifstream aside(file.string() + ".unreadable");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not json {");
}

// A damaged file nesting 100,000 arrays is read like any unreadable one, rather than kept
// and written out recursively at the next save.
TEST_F(JsonFileKeyValueStoreTest, KeepsADeeplyNestedFileAside) {
    std::filesystem::create_directories(file.parent_path());
    const std::string nested =
        "{\"a\": " + std::string(100'000, '[') + std::string(100'000, ']') + ", \"b\": 1}";
    std::ofstream(file) << nested;
    JsonFileKeyValueStore store(file);
    EXPECT_FALSE(store.value("b"));
    store.setValue("c", 2);
    EXPECT_EQ(JsonFileKeyValueStore(file).integer("c"), 2);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
}

TEST(KeyValueStore, TypedReadsFallBackOnOtherTypes) {
    InMemoryKeyValueStore store;
    store.setValue("n", 2.9);
    store.setValue("huge", 1e300);
    store.setValue("s", "text");
    EXPECT_EQ(store.integer("n"), 2);
    EXPECT_EQ(store.integer("huge"), 0);
    EXPECT_EQ(store.integer("s"), 0);
    EXPECT_EQ(store.text("s"), "text");
    EXPECT_FALSE(store.text("n"));
    EXPECT_FALSE(store.boolean("s"));
    EXPECT_EQ(JsonFileKeyValueStore::defaultPath({{"HOME", "/home/ada"}}, "com.wayrune.app"),
              "/home/ada/.config/com.wayrune.app/defaults.json");
}

}  // namespace
}  // namespace wayrune
