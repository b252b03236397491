#include "ContextProviders/CompositeContextProvider.hpp"

#include <gtest/gtest.h>

#include "ContextProviders/ContextProvidersModule.hpp"
#include "Support/Core/FakeContextProvider.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

class Composite : public testing::Test {
protected:
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(1'750'000'000.0);
};

TEST_F(Composite, BlankIdentifierGivesNothing) {
    CompositeContextProvider composite({}, clock);
    EXPECT_EQ(composite.identifier(), "composite");
    EXPECT_EQ(ContextProvidersModule::name, "ContextProviders");
    for (const std::string blank : {"", "  ", "\t \u3000"}) {
        EXPECT_FALSE(composite.canHandle(blank));
        EXPECT_EQ(composite.captureContext({blank, "App", 1}, {}, {}), std::nullopt);
    }
}

TEST_F(Composite, WithoutAnswersItFallsBackToTheApplication) {
    CompositeContextProvider composite({}, clock);
    const HostAppInfo host{" com.apple.Safari\t", "Safari", 42};
    const auto snapshot = composite.captureContext(host, {}, {});
    ASSERT_TRUE(snapshot);
    ContextSnapshot expected;
    expected.app = host;  // untrimmed
    expected.category = AppCategory::browser;
    expected.fallbackKeys = {ContextKey::app("com.apple.Safari", AppCategory::browser)};
    expected.captureMethod = "app";
    expected.capturedAt = 1'750'000'000.0;
    EXPECT_EQ(*snapshot, expected);

    for (const auto& [id, category] : std::vector<std::pair<std::string, AppCategory>>{
             {"com.tencent.xinWeChat", AppCategory::instantMessaging},
             {"com.apple.finder", AppCategory::finder},
             {"com.figma.Desktop", AppCategory::creative},
             {"com.microsoft.Word", AppCategory::office},
             {"org.example.tool", AppCategory::other}}) {
        EXPECT_EQ(composite.captureContext({id, "", 1}, {}, {})->category, category) << id;
        EXPECT_EQ(CompositeContextProvider::category(id), category);
    }
}

TEST_F(Composite, AsksCapableProvidersInOrderUntilOneAnswers) {
    auto skipped =
        std::make_shared<FakeContextProvider>("skipped", std::set<std::string, std::less<>>{"x"});
    auto empty = std::make_shared<FakeContextProvider>("empty");
    auto answering = std::make_shared<FakeContextProvider>("answering");
    auto never = std::make_shared<FakeContextProvider>("never");
    ContextSnapshot answer;
    answer.captureMethod = "ax-title";
    answering->capture.returns(answer);
    CompositeContextProvider composite({skipped, empty, answering, never}, clock);

    const HostAppInfo host{" com.figma.Desktop ", "Figma", 7};
    EXPECT_EQ(composite.captureContext(host, {}, {}), answer);
    EXPECT_TRUE(skipped->captureCalls().empty());
    ASSERT_EQ(empty->captureCalls().size(), 1u);
    EXPECT_EQ(empty->captureCalls()[0].app, host);  // as received
    EXPECT_EQ(empty->canHandleCalls(), std::vector<std::string>{"com.figma.Desktop"});
    EXPECT_TRUE(never->captureCalls().empty());

    // The identifier lookup passes the text as it is.
    EXPECT_EQ(composite.providerIdentifier("x"), "skipped");
    EXPECT_EQ(composite.providerIdentifier(" x"), "empty");
    EXPECT_EQ(CompositeContextProvider({}, clock).providerIdentifier("x"), std::nullopt);
}

}  // namespace
}  // namespace wayrune
