#include "WayruneCore/ContextKey.hpp"

#include <unordered_set>

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using Source = ContextSourceType;

ContextKey key(AppCategory category, Source source, std::string scope, std::string value) {
    return {category, source, std::move(scope), std::move(value)};
}

struct StorageKeyCase {
    const char* name;
    ContextKey key;
    const char* storageKey;
};

class ContextKeyStorage : public testing::TestWithParam<StorageKeyCase> {};

TEST_P(ContextKeyStorage, JoinsTypeScopeAndValue) {
    EXPECT_EQ(GetParam().key.storageKey(), GetParam().storageKey);
    EXPECT_EQ(GetParam().key.description(), GetParam().storageKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ContextKeyStorage,
    testing::Values(
        StorageKeyCase{"app", key(AppCategory::office, Source::appOnly, "com.example.word", ""),
                       "appOnly|com.example.word|"},
        StorageKeyCase{"domain", key(AppCategory::browser, Source::domain, "", "example.com"),
                       "domain||example.com"},
        StorageKeyCase{
            "group", key(AppCategory::instantMessaging, Source::contact, "com.chat#group", "Team"),
            "contact|com.chat#group|Team"},
        StorageKeyCase{"pipeInValueIsNotEscaped",
                       key(AppCategory::other, Source::windowTitle, "a", "b|c"),
                       "windowTitle|a|b|c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FactoryCase {
    const char* name;
    ContextKey made;
    ContextKey expected;
};

class ContextKeyFactories : public testing::TestWithParam<FactoryCase> {};

TEST_P(ContextKeyFactories, NormaliseTheirInput) {
    EXPECT_EQ(GetParam().made, GetParam().expected);
}

constexpr auto browser = AppCategory::browser;
constexpr auto im = AppCategory::instantMessaging;

INSTANTIATE_TEST_SUITE_P(
    Factories, ContextKeyFactories,
    testing::Values(
        FactoryCase{"domain", ContextKey::domain(" WWW.Example.COM. "),
                    key(browser, Source::domain, "", "example.com")},
        FactoryCase{"domainOfEmptyHost", ContextKey::domain(""),
                    key(browser, Source::domain, "", "")},
        FactoryCase{"domainOfDotsOnly", ContextKey::domain("..."),
                    key(browser, Source::domain, "", "")},
        FactoryCase{"domainFromURL", *ContextKey::domainFromURL("https://www.Example.com/a?b"),
                    key(browser, Source::domain, "", "example.com")},
        FactoryCase{"urlPathPrefix", ContextKey::urlPathPrefix("https://Docs.example.com/a/b?q=1"),
                    key(browser, Source::urlPathPrefix, "", "docs.example.com/a/b")},
        FactoryCase{"contact", ContextKey::contact(" Ann \u200B  Lee ", "com.chat"),
                    key(im, Source::contact, "com.chat", "Ann Lee")},
        FactoryCase{"group", ContextKey::group("Team\tA", "com.chat"),
                    key(im, Source::contact, "com.chat#group", "Team A")},
        FactoryCase{"windowTitle",
                    ContextKey::windowTitle("  Report\nDraft ", "com.x", AppCategory::office),
                    key(AppCategory::office, Source::windowTitle, "com.x", "Report Draft")},
        FactoryCase{"app", ContextKey::app("com.x", AppCategory::creative),
                    key(AppCategory::creative, Source::appOnly, "com.x", "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContextKey, DomainFromURLIsAbsentWithoutAUsableHost) {
    for (const char* url : {"", "not a url", "file:///tmp/a", "ftp://example.com/", "https://./x",
                            "https:///path", "https://a.b%2F/docs"}) {
        EXPECT_EQ(ContextKey::domainFromURL(url), std::nullopt) << url;
    }
}

TEST(ContextKey, GroupDiffersFromContactOnlyByItsScopeSuffix) {
    const auto contact = ContextKey::contact("Team", "com.chat");
    const auto group = ContextKey::group("Team", "com.chat");
    EXPECT_EQ(contact.value, group.value);
    EXPECT_EQ(group.scope, contact.scope + "#group");
    EXPECT_TRUE(group.isGroup());
    EXPECT_FALSE(contact.isGroup());
}

TEST(ContextKey, CategoryCountsForEqualityButNotForStorageKey) {
    const auto office = key(AppCategory::office, Source::windowTitle, "com.x", "Report");
    auto creative = office;
    creative.category = AppCategory::creative;
    EXPECT_NE(office, creative);
    EXPECT_EQ(office.storageKey(), creative.storageKey());
    EXPECT_EQ(std::hash<ContextKey>{}(office), std::hash<ContextKey>{}(ContextKey(office)));

    // A "|" inside a field can make distinct keys collide; no escaping is added.
    EXPECT_EQ(key(AppCategory::other, Source::windowTitle, "a|b", "c").storageKey(),
              key(AppCategory::other, Source::windowTitle, "a", "b|c").storageKey());
}

TEST(ContextKey, SourceTypesHaveTheirSpecificity) {
    EXPECT_EQ(specificity(Source::urlPathPrefix), 50);
    EXPECT_EQ(specificity(Source::domain), 40);
    EXPECT_EQ(specificity(Source::contact), 40);
    EXPECT_EQ(specificity(Source::windowTitle), 20);
    EXPECT_EQ(specificity(Source::appOnly), 10);
}

class ContextKeyLabel : public testing::Test {
protected:
    void TearDown() override { WayruneL10n::shared().setLanguage(AppLanguage::system); }
};

TEST_F(ContextKeyLabel, GroupsArePrefixedInTheInterfaceLanguage) {
    const auto group =
        key(AppCategory::instantMessaging, Source::contact, "com.chat#group", "Team");
    const auto contact = key(AppCategory::instantMessaging, Source::contact, "com.chat", "Team");
    EXPECT_TRUE(group.isGroup());
    EXPECT_FALSE(contact.isGroup());
    EXPECT_FALSE(key(AppCategory::other, Source::windowTitle, "x#group", "T").isGroup());

    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(group.displayLabel(), "Group \u00B7 Team");
    EXPECT_EQ(contact.displayLabel(), "Team");
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(group.displayLabel(), "群聊 \u00B7 Team");
    EXPECT_EQ(contact.displayLabel(), "Team");
}

TEST_F(ContextKeyLabel, AppKeysShowTheirBundleIdentifierOthersTheirValue) {
    EXPECT_EQ(key(AppCategory::office, Source::appOnly, "com.example.word", "").displayLabel(),
              "com.example.word");
    EXPECT_EQ(key(AppCategory::browser, Source::domain, "", "example.com").displayLabel(),
              "example.com");
}

TEST(ContextKey, JSONRoundTripsAndIsStrict) {
    const auto original = key(AppCategory::instantMessaging, Source::contact, "com.chat", "Ann");
    const json document = original;
    EXPECT_EQ(document, (json{{"category", "instantMessaging"},
                              {"sourceType", "contact"},
                              {"scope", "com.chat"},
                              {"value", "Ann"}}));
    EXPECT_EQ(document.get<ContextKey>(), original);
    for (const char* field : {"category", "sourceType", "scope", "value"}) {
        EXPECT_TRUE(failsToDecode<ContextKey>(without(document, field), field));
    }
    EXPECT_TRUE(failsToDecode<ContextKey>(with(document, "sourceType", "Domain"), "sourceType"));
    EXPECT_TRUE(failsToDecode<ContextKey>(with(document, "category", "web"), "category"));
}

}  // namespace
}  // namespace wayrune
