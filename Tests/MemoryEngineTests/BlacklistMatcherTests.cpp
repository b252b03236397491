#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MemoryEngine/BlacklistMatcher.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

using Kind = BlacklistEntry::Kind;
using enum ContextSourceType;

BlacklistEntry entryOf(Kind kind, std::string value, std::string scope = "") {
    return {SequentialUuidGenerator::uuidNumber(7), kind, std::move(value), std::move(scope),
            1'700'000'000.5};
}

// ---- Canonical form ----

struct CanonicalCase {
    const char* name;
    Kind kind;
    std::string value;
    std::string scope;
    std::optional<std::string> expectedValue;  // nothing: fails with `message`
    std::string expectedScopeOrMessage;
};

class CanonicalizeTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalizeTest, StoresTheCanonicalFormOrNamesTheProblem) {
    const auto& c = GetParam();
    const FakeFileSystemProbe probe;
    const auto entry = entryOf(c.kind, c.value, c.scope);
    if (!c.expectedValue) {
        try {
            BlacklistMatcher::canonicalize(entry, probe);
            ADD_FAILURE() << "expected invalidInput";
        } catch (const WayruneError& error) {
            EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
            EXPECT_EQ(error.message(), c.expectedScopeOrMessage);
        }
        return;
    }
    auto expected = entry;
    expected.value = *c.expectedValue;
    expected.scope = c.expectedScopeOrMessage;
    EXPECT_EQ(BlacklistMatcher::canonicalize(entry, probe), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CanonicalizeTest,
    ::testing::Values(
        CanonicalCase{"DomainFromAWebAddress", Kind::domain, "  https://WWW.Example.COM/path \n",
                      "", "example.com", ""},
        CanonicalCase{"DomainFromABareHost", Kind::domain, "Docs.Example.com.", " ",
                      "docs.example.com", ""},
        CanonicalCase{"DomainThatIsNoHost", Kind::domain, " . ", "", std::nullopt,
                      "Invalid domain blacklist value:  . "},
        CanonicalCase{"BlankValue", Kind::app, " \t\n ", "", std::nullopt,
                      "Blacklist entry value cannot be empty"},
        // Ideographic and no-break spaces are white space too.
        CanonicalCase{"UnicodeBlankValue", Kind::folderPrefix, "\u3000\u00A0", "", std::nullopt,
                      "Blacklist entry value cannot be empty"},
        CanonicalCase{"ContactLabel", Kind::contact, " \uFF21lice\u200B  Smith ", "\u2003com.chat ",
                      "Alice Smith", "com.chat"},
        CanonicalCase{"ContactOfInvisibleCharactersOnly", Kind::contact, "\u200B\uFEFF", "",
                      std::nullopt, "Invalid contact blacklist value: \u200B\uFEFF"},
        CanonicalCase{"RelativeFolder", Kind::folderPrefix, "Downloads", "", std::nullopt,
                      "BlacklistEntry.value (folderPrefix) must be an absolute path: 'Downloads'"},
        CanonicalCase{"HomeFolder", Kind::folderPrefix, " ~/Downloads/ ", "", "/Users/me/Downloads",
                      ""},
        CanonicalCase{"FileURLFolder", Kind::folderPrefix, "file:///Users/me/A%20B", "",
                      "/Users/me/A B", ""},
        CanonicalCase{"ApplicationTrimmedOnly", Kind::app, " COM.Example.Editor ", "",
                      "COM.Example.Editor", ""},
        CanonicalCase{"ContextKeyTrimmedOnly", Kind::contextKey, "\tdomain||Example.com ", "",
                      "domain||Example.com", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Snapshots ----

ContextSnapshot snapshotIn(std::string bundleID, AppCategory category,
                           std::optional<ContextKey> primary = std::nullopt) {
    ContextSnapshot snapshot;
    snapshot.app = {std::move(bundleID), "App", 1};
    snapshot.category = category;
    snapshot.primaryKey = std::move(primary);
    return snapshot;
}

ContextSnapshot page(const std::string& url, std::optional<ContextKey> primary = std::nullopt) {
    auto snapshot = snapshotIn("com.google.Chrome", AppCategory::browser, std::move(primary));
    snapshot.url = url;
    return snapshot;
}

ContextSnapshot chat(std::string bundleID, std::string name, bool group = false) {
    const std::string scope = group ? bundleID + "#group" : bundleID;
    return snapshotIn(bundleID, AppCategory::instantMessaging,
                      ContextKey{AppCategory::instantMessaging, contact, scope, std::move(name)});
}

ContextSnapshot titled(std::string title) {
    auto snapshot =
        snapshotIn("com.example.editor", AppCategory::creative,
                   ContextKey{AppCategory::creative, windowTitle, "com.example.editor", title});
    snapshot.windowTitle = std::move(title);
    return snapshot;
}

ContextKey domainKey(std::string host) {
    return {AppCategory::browser, domain, "", std::move(host)};
}

struct MatchCase {
    const char* name;
    ContextSnapshot snapshot;
    BlacklistEntry entry;
    bool expected;
};

class BlacklistMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(BlacklistMatchTest, MatchesOnlyWhatTheEntryExcludes) {
    const FakeFileSystemProbe probe;
    const auto& c = GetParam();
    EXPECT_EQ(BlacklistMatcher::matches(c.snapshot, {c.entry}, probe), c.expected);
    // A non-matching entry in front changes nothing.
    const auto unrelated = entryOf(Kind::app, "com.unrelated");
    EXPECT_EQ(BlacklistMatcher::matches(c.snapshot, {unrelated, c.entry}, probe), c.expected);
}

const auto chatApp = std::string("com.example.chat");

INSTANTIATE_TEST_SUITE_P(
    Entries, BlacklistMatchTest,
    ::testing::Values(
        MatchCase{"ApplicationIgnoringCase", snapshotIn("com.example.editor", AppCategory::creative),
                  entryOf(Kind::app, "COM.EXAMPLE.EDITOR"), true},
        MatchCase{"ApplicationIgnoringNonASCIICase",
                  snapshotIn("com.\u00E9diteur.app", AppCategory::creative),
                  entryOf(Kind::app, "COM.\u00C9DITEUR.APP"), true},
        MatchCase{"OtherApplication", snapshotIn("com.example.editor", AppCategory::creative),
                  entryOf(Kind::app, "com.example.edit"), false},
        MatchCase{"DomainCoversSubdomains", page("https://docs.example.com/x"),
                  entryOf(Kind::domain, "example.com"), true},
        MatchCase{"DomainIsNoSuffixOfAnotherName", page("https://notexample.com/"),
                  entryOf(Kind::domain, "example.com"), false},
        MatchCase{"DomainOfAPrefixKey",
                  snapshotIn("com.google.Chrome", AppCategory::browser,
                             ContextKey{AppCategory::browser, urlPathPrefix, "",
                                        "sub.example.com/reports"}),
                  entryOf(Kind::domain, "example.com"), true},
        MatchCase{"ContactInAnyMessenger", chat(chatApp, "Alice"),
                  entryOf(Kind::contact, "Alice"), true},
        MatchCase{"ContactIgnoringCase", chat(chatApp, "\u00C9lodie"),
                  entryOf(Kind::contact, "\u00E9LODIE"), true},
        MatchCase{"ContactScopedToAnotherMessenger", chat(chatApp, "Alice"),
                  entryOf(Kind::contact, "Alice", "com.other.chat"), false},
        MatchCase{"ContactScopedToThisMessengerCoversItsGroups", chat(chatApp, "Alice", true),
                  entryOf(Kind::contact, "Alice", "COM.EXAMPLE.CHAT"), true},
        MatchCase{"ContactNameOfAWindowSnapshot",
                  [] {
                      auto snapshot = titled("Notes");
                      snapshot.contactName = " Alice ";
                      return snapshot;
                  }(),
                  entryOf(Kind::contact, "alice", "com.example.editor"), true},
        MatchCase{"ContextKeyOfAnExactHost", page("https://sub.example.com/"),
                  entryOf(Kind::contextKey, "domain||sub.example.com"), true},
        MatchCase{"ContextKeyOfAHostIsNotItsParent", page("https://example.com/"),
                  entryOf(Kind::contextKey, "domain||sub.example.com"), false},
        MatchCase{"ContextKeyOfAHostIsNotItsSubdomain", page("https://a.sub.example.com/"),
                  entryOf(Kind::contextKey, "domain||sub.example.com"), false},
        MatchCase{"DomainEntryIsItsSubdomainToo", page("https://a.sub.example.com/"),
                  entryOf(Kind::domain, "sub.example.com"), true},
        MatchCase{"ContextKeyOfAPrefixCoversTheURL",
                  page("https://example.com/reports/2024", domainKey("example.com")),
                  entryOf(Kind::contextKey, "urlPathPrefix||example.com/reports"), true},
        MatchCase{"ContextKeyOfAPrefixStopsAtSegments",
                  page("https://example.com/reportsX", domainKey("example.com")),
                  entryOf(Kind::contextKey, "urlPathPrefix||example.com/reports"), false},
        MatchCase{"ContextKeyOfAPrefixCoversAPrefixKey",
                  snapshotIn("com.google.Chrome", AppCategory::browser,
                             ContextKey{AppCategory::browser, urlPathPrefix, "",
                                        "example.com/reports/2024"}),
                  entryOf(Kind::contextKey, "urlPathPrefix||example.com/reports"), true},
        MatchCase{"ContextKeyOfAWindow", titled("Budget"),
                  entryOf(Kind::contextKey, "windowTitle|com.example.editor|Budget"), true},
        MatchCase{"ContextKeyOfAChatPartner",
                  [] {
                      auto snapshot = titled("Notes");
                      snapshot.contactName = "Bob";
                      return snapshot;
                  }(),
                  entryOf(Kind::contextKey, "contact|com.example.editor|Bob"), true},
        MatchCase{"ContextKeyOfAChatPartnerComparesCase", chat(chatApp, "Bob"),
                  entryOf(Kind::contextKey, "contact|com.example.chat|bob"), false},
        MatchCase{"ContextKeyOfAContactWithoutName", chat(chatApp, "Alice"),
                  entryOf(Kind::contextKey, "contact|Alice"), false},
        MatchCase{"FolderNamedByTheWindowTitle", titled("~/Private/notes.txt"),
                  entryOf(Kind::folderPrefix, "/Users/me/Private"), true},
        MatchCase{"FolderBesideTheBlacklistedOne", titled("~/PrivateOther/notes.txt"),
                  entryOf(Kind::folderPrefix, "/Users/me/Private"), false},
        MatchCase{"FolderOfAFileURL", page("file:///Users/me/Private/a.pdf"),
                  entryOf(Kind::folderPrefix, "/Users/me/Private"), true},
        MatchCase{"TitleThatIsNoPath", titled("Private notes"),
                  entryOf(Kind::folderPrefix, "/"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlacklistMatcherTest, NoEntriesMatchNothing) {
    EXPECT_FALSE(BlacklistMatcher::matches(titled("~/Private"), {}));
}

TEST(BlacklistMatcherTest, AFolderPrefixCoversItsFolderAndEverythingBelow) {
    const FakeFileSystemProbe probe;
    const std::vector entries{entryOf(Kind::app, "/Users/me/Other"),
                              entryOf(Kind::folderPrefix, "/Users/me/Private")};
    EXPECT_TRUE(BlacklistMatcher::isFolderBlacklisted("/Users/me/Private/Sub", entries, probe));
    EXPECT_TRUE(BlacklistMatcher::isFolderBlacklisted("~/Private/", entries, probe));
    EXPECT_FALSE(BlacklistMatcher::isFolderBlacklisted("/Users/me/PrivateOther", entries, probe));
    EXPECT_FALSE(BlacklistMatcher::isFolderBlacklisted("/Users/me", entries, probe));
    // Only folder-prefix entries count.
    EXPECT_FALSE(BlacklistMatcher::isFolderBlacklisted("/Users/me/Other", entries, probe));
    EXPECT_FALSE(BlacklistMatcher::isFolderBlacklisted("", entries, probe));
    EXPECT_FALSE(BlacklistMatcher::isFolderBlacklisted("/Users/me/Private", {}, probe));
}

}  // namespace
}  // namespace wayrune
