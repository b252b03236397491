#include <gtest/gtest.h>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"

namespace wayrune {
namespace {

using test::errorOf;

struct PathCase {
    std::string name;
    std::string input;
    std::string expected;  // the normalised path, or the error message
};

class ValidateDirectoryPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ValidateDirectoryPathTest, NormalisesOrNamesTheField) {
    const auto& entry = GetParam();
    SystemFileSystemProbe probe;
    try {
        EXPECT_EQ(MemoryStore::validateAbsoluteDirectoryPath(entry.input, "folderPath", probe),
                  entry.expected == "~/Documents" ? probe.homeDirectory() + "/Documents"
                                                  : entry.expected);
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
        EXPECT_EQ(error.message(), entry.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ValidateDirectoryPathTest,
    ::testing::Values(
        PathCase{"HomeRelativeWithBlanks", "  ~/Documents \n", "~/Documents"},
        PathCase{"FileURL", "file:///usr/share/", "/usr/share"},
        PathCase{"Standardised", "/usr//share/./doc/..", "/usr/share"},
        PathCase{"Relative", " Downloads", "folderPath must be an absolute path: ' Downloads'"},
        PathCase{"RemoteLookingURL", "smb://server/share",
                 "folderPath must be an absolute path: 'smb://server/share'"},
        PathCase{"Blank", " \t\u3000", "folderPath cannot be empty"},
        PathCase{"EncodedNul", "file:///tmp/a%00b", "folderPath is invalid: 'file:///tmp/a%00b'"}),
    [](const auto& info) { return info.param.name; });

struct KeyCase {
    std::string name;
    ContextKey input;
    std::optional<ContextKey> expected;  // nothing: `message` is the error
    std::string message;
};

class NormalizeContextKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NormalizeContextKeyTest, GivesTheCanonicalKeyOrTheMessage) {
    const auto& entry = GetParam();
    if (entry.expected) {
        EXPECT_EQ(MemoryStore::normalizeContextKey(entry.input), *entry.expected);
        return;
    }
    const auto error = errorOf([&] { MemoryStore::normalizeContextKey(entry.input); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
    EXPECT_EQ(error.message(), entry.message);
}

using enum AppCategory;
using enum ContextSourceType;

INSTANTIATE_TEST_SUITE_P(
    Keys, NormalizeContextKeyTest,
    ::testing::Values(KeyCase{"DomainFromFullAddress",
                              {other, domain, "ignored", " https://WWW.Example.com/a/b?q=1 "},
                              ContextKey{browser, domain, "", "example.com"},
                              ""},
                      KeyCase{"DomainNormalisedOnceLikeLookupKeys",
                              {browser, domain, "", "https://www.www.example.com/"},
                              ContextKey::domainFromURL("https://www.www.example.com/"),
                              ""},
                      KeyCase{"DomainBlank",
                              {browser, domain, "", "  "},
                              std::nullopt,
                              "Domain context key value cannot be empty"},
                      KeyCase{"DomainWhoseHostDecodesToASlash",
                              {browser, domain, "", "https://a.b%2F/docs"},
                              std::nullopt,
                              "Invalid domain context key: 'https://a.b%2F/docs'"},
                      KeyCase{"PrefixWhoseHostDecodesToASlash",
                              {browser, urlPathPrefix, "", "https://a.b%2F/docs"},
                              std::nullopt,
                              "Invalid URL path prefix context key: 'https://a.b%2F/docs'"},
                      KeyCase{"PrefixNormalised",
                              {other, urlPathPrefix, "x", "https://www.example.com/Docs/"},
                              ContextKey{browser, urlPathPrefix, "", "example.com/Docs"},
                              ""},
                      KeyCase{"PrefixWithoutHost",
                              {browser, urlPathPrefix, "", "https:///reports"},
                              std::nullopt,
                              "Invalid URL path prefix context key: 'https:///reports'"},
                      KeyCase{
                          "ContactAlwaysMessaging",
                          {other, contact, " com.tencent.xinWeChat ", " Alice  B "},
                          ContextKey{instantMessaging, contact, "com.tencent.xinWeChat", "Alice B"},
                          ""},
                      KeyCase{"ContactWithoutScope",
                              {instantMessaging, contact, " ", "Alice"},
                              std::nullopt,
                              "Contact context key scope (bundleID) cannot be empty"},
                      KeyCase{"ContactWithoutName",
                              {instantMessaging, contact, "app", "\u200B "},
                              std::nullopt,
                              "Contact context key value cannot be empty"},
                      KeyCase{"WindowTitleKeepsCategory",
                              {office, windowTitle, "com.office", " Report  Q1 "},
                              ContextKey{office, windowTitle, "com.office", "Report Q1"},
                              ""},
                      KeyCase{"WindowTitleWithoutScope",
                              {office, windowTitle, "", "Report"},
                              std::nullopt,
                              "WindowTitle context key scope (bundleID) cannot be empty"},
                      KeyCase{"AppOnlyDropsValue",
                              {creative, appOnly, " com.adobe.Photoshop", "junk"},
                              ContextKey{creative, appOnly, "com.adobe.Photoshop", ""},
                              ""},
                      KeyCase{"AppOnlyBlankScope",
                              {creative, appOnly, "  ", ""},
                              std::nullopt,
                              "AppOnly context key scope (bundleID) cannot be empty"}),
    [](const auto& info) { return info.param.name; });

class RuleRowTest : public test::MemoryStoreTest {
protected:
    void insertRaw(const std::string& category, const std::string& source,
                   const std::string& action, std::int64_t pinned = 0) {
        store().database().execute(
            "INSERT INTO memory_rules (id, category, source_type, scope, value, storage_key, "
            "action, folder_path, is_pinned, hit_count, created_at, last_used_at, note) VALUES "
            "('00000000-0000-4000-8000-0000000000AA', ?, ?, '', 'example.com', "
            "'domain||example.com', ?, '/tmp', ?, 3, 10.5, 20.5, NULL);",
            {SQLiteText{category}, SQLiteText{source}, SQLiteText{action}, SQLiteInteger{pinned}});
    }
};

TEST_F(RuleRowTest, NormalisesRulesBeforeStoringThem) {
    auto negative = rule({other, domain, "", "https://www.example.com/x"}, PanelActionType::save,
                         folder("Reports") + "/");
    negative.hitCount = -3;
    store().upsertRule(negative);
    const auto stored = store().allRules();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].hitCount, 0);
    EXPECT_EQ(stored[0].contextKey, (ContextKey{browser, domain, "", "example.com"}));
    EXPECT_EQ(stored[0].folderPath, folder("Reports"));

    auto unknownSide = rule(domainKey("example.com"), PanelActionType::unknown, "relative");
    EXPECT_EQ(errorOf([&] { store().upsertRule(unknownSide); }).message(),
              "MemoryRule.action cannot be unknown");
    unknownSide.action = PanelActionType::open;
    EXPECT_EQ(errorOf([&] { store().upsertRule(unknownSide); }).message(),
              "MemoryRule.folderPath must be an absolute path: 'relative'");
}

TEST_F(RuleRowTest, RoundTripsEveryFieldThroughTheRow) {
    auto original = rule(domainKey("example.com"), PanelActionType::open, folder("A"));
    original.isPinned = true;
    original.hitCount = 9;
    original.createdAt = 1.25;
    original.lastUsedAt = 2.5;
    original.note = "it's \"quoted\"";
    store().insertRuleRow(original);
    EXPECT_EQ(store().fetchRule(original.id), original);
    EXPECT_EQ(store().fetchRule("domain||example.com", PanelActionType::open), original);
    EXPECT_EQ(store().fetchRule("domain||example.com", PanelActionType::save), std::nullopt);
}

TEST_F(RuleRowTest, DecodesLenientFlagsAndNullNotes) {
    insertRaw("browser", "domain", "open", 2);
    const auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_TRUE(rules[0].isPinned);
    EXPECT_EQ(rules[0].note, std::nullopt);
    EXPECT_EQ(rules[0].createdAt, 10.5);
}

TEST_F(RuleRowTest, RefusesUnknownEnumerationTextsInTheirColumnOrder) {
    const struct {
        const char* category;
        const char* source;
        const char* action;
        const char* message;
    } cases[] = {
        {"gadget", "bogus", "sideways", "Unknown AppCategory in DB: gadget"},
        {"browser", "bogus", "sideways", "Unknown ContextSourceType in DB: bogus"},
        {"browser", "domain", "sideways", "Unknown PanelActionType in DB: sideways"},
    };
    for (const auto& entry : cases) {
        store().database().execute("DELETE FROM memory_rules;");
        insertRaw(entry.category, entry.source, entry.action);
        const auto error = errorOf([&] { store().allRules(); });
        EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
        EXPECT_EQ(error.message(), entry.message);
    }
}

TEST_F(RuleRowTest, RefusesAStoredCountThatIsNoInteger) {
    insertRaw("browser", "domain", "open");
    store().database().execute("UPDATE memory_rules SET hit_count = 1e300;");
    EXPECT_EQ(errorOf([&] { store().allRules(); }).message(),
              "REAL value at column 8 does not fit a 64-bit integer");
}

TEST_F(RuleRowTest, UpsertMakesTheRuleTheOnlyOneForItsKeyAndSide) {
    const auto first = rule(domainKey("example.com"), PanelActionType::open, folder("A"));
    store().upsertRuleInternal(first);
    auto second = rule(domainKey("example.com"), PanelActionType::open, folder("B"));
    store().upsertRuleInternal(second);
    second.folderPath = folder("C");
    store().upsertRuleInternal(second);  // same identifier: overwritten in place
    const auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0], second);
    // A plain insert of a second rule for the pair is refused by the schema.
    EXPECT_THROW(store().insertRuleRow(first), WayruneError);
}

}  // namespace
}  // namespace wayrune
