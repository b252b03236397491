#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"

namespace wayrune {
namespace {

using enum PanelActionType;

class RuleQueryTest : public test::MemoryStoreTest {
protected:
    std::vector<std::string> matchedValues(const ContextSnapshot& snapshot, PanelActionType action,
                                           std::optional<PanelActionType> other,
                                           bool prefixesOnly = false) {
        std::vector<std::string> values;
        for (const auto& found : store().matchingRules(snapshot, action, other, prefixesOnly)) {
            values.push_back(std::string(toText(found.action)) + " " +
                             found.contextKey.storageKey());
        }
        std::sort(values.begin(), values.end());
        return values;
    }
    void insert(const ContextKey& key, PanelActionType action) {
        store().insertRuleRow(rule(key, action, folder("F")));
    }
};

TEST_F(RuleQueryTest, FindsBothSidesOfTheSnapshotsKeysAndPrefixAncestors) {
    insert(domainKey("example.com"), save);
    insert(prefixKey("example.com"), open);
    insert(prefixKey("example.com/reports"), open);
    insert(prefixKey("example.com/reports/2024"), save);
    insert(prefixKey("example.com/rep"), open);              // not at a segment boundary
    insert(prefixKey("example.com/reports/2024/q1"), open);  // deeper than the page
    insert(domainKey("other.com"), open);
    const auto snapshot = browserSnapshot("example.com", "https://example.com/reports/2024");

    EXPECT_EQ(matchedValues(snapshot, open, save),
              (std::vector<std::string>{
                  "open urlPathPrefix||example.com", "open urlPathPrefix||example.com/reports",
                  "save domain||example.com", "save urlPathPrefix||example.com/reports/2024"}));
    EXPECT_EQ(matchedValues(snapshot, open, std::nullopt),
              (std::vector<std::string>{"open urlPathPrefix||example.com",
                                        "open urlPathPrefix||example.com/reports"}));
    EXPECT_EQ(matchedValues(snapshot, save, std::nullopt, true),
              std::vector<std::string>{"save urlPathPrefix||example.com/reports/2024"});
}

TEST_F(RuleQueryTest, BuildsOneStatementWithEveryValueBound) {
    const auto statement = MemoryStore::ruleQuery(
        {"domain||example.com", "appOnly|x|", "domain||example.com"}, {}, open, save);
    ASSERT_TRUE(statement);
    EXPECT_THAT(statement->sql,
                ::testing::EndsWith("WHERE action IN (?, ?) AND (storage_key IN (?,?));"));
    EXPECT_EQ(statement->bindings, (std::vector<SQLiteValue>{SQLiteText{"open"}, SQLiteText{"save"},
                                                             SQLiteText{"domain||example.com"},
                                                             SQLiteText{"appOnly|x|"}}));
    EXPECT_FALSE(MemoryStore::ruleQuery({}, {}, open, std::nullopt));
}

TEST_F(RuleQueryTest, AVeryLongAddressIsProbedInsteadOfExpanded) {
    std::string path;
    for (int i = 0; i < 70; ++i)
        path += "/s" + std::to_string(i);
    insert(prefixKey("example.com/s0/s1"), open);
    insert(prefixKey("example.com/s0/s1" + path.substr(std::string("/s0/s1").size())), save);
    insert(prefixKey("example.com/s0/s"), open);  // a stored prefix that ends mid-segment
    const auto snapshot = browserSnapshot("example.com", "https://example.com" + path);

    const auto statement = MemoryStore::ruleQuery({}, {"example.com" + path}, open, save);
    ASSERT_TRUE(statement);
    EXPECT_THAT(statement->sql, ::testing::HasSubstr("instr(?, value || '/') = 1"));
    EXPECT_EQ(matchedValues(snapshot, open, save, true),
              (std::vector<std::string>{"open urlPathPrefix||example.com/s0/s1",
                                        "save urlPathPrefix||example.com" + path}));
}

TEST_F(RuleQueryTest, TheLookupUsesAnIndexNotAScanOfTheRules) {
    for (int i = 0; i < 300; ++i)
        insert(domainKey("site" + std::to_string(i) + ".com"), open);
    store().database().execute("ANALYZE;");
    auto snapshot = browserSnapshot("example.com", "https://example.com/a/b/c");
    snapshot.fallbackKeys = {
        ContextKey{AppCategory::browser, ContextSourceType::urlPathPrefix, "", "example.com/a"}};
    std::vector<std::string> exactKeys;
    for (const auto& key : snapshot.lookupKeys())
        exactKeys.push_back(key.storageKey());
    const auto statement = MemoryStore::ruleQuery(exactKeys, {"example.com/a/b/c"}, open, save);
    ASSERT_TRUE(statement);
    const auto plan =
        store().database().query("EXPLAIN QUERY PLAN " + statement->sql, statement->bindings);
    ASSERT_FALSE(plan.empty());
    for (const auto& row : plan) {
        const auto& detail = row.string(3);
        EXPECT_THAT(detail, ::testing::Not(::testing::HasSubstr("SCAN memory_rules"))) << detail;
    }
    EXPECT_THAT(plan.front().string(3), ::testing::HasSubstr("USING INDEX"));
}

}  // namespace
}  // namespace wayrune
