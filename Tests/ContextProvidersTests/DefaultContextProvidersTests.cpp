#include <gtest/gtest.h>

#include "ContextProviders/CompositeContextProvider.hpp"

namespace wayrune {
namespace {

// The system's provider list, running on this system's stand-ins: no Accessibility trust,
// failing Apple events, no screen capture and no script tool.
TEST(DefaultContextProviders, FirstCapableProviderAnswersInTableOrder) {
    const CompositeContextProvider composite;
    std::vector<std::string> identifiers;
    for (const auto& provider : composite.providers())
        identifiers.push_back(provider->identifier());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"browser", "im", "windowTitle"}));

    EXPECT_EQ(composite.providerIdentifier("com.google.Chrome"), "browser");
    EXPECT_EQ(composite.providerIdentifier("com.tencent.xinWeChat"), "im");
    EXPECT_EQ(composite.providerIdentifier("org.example.tool"), "windowTitle");
    EXPECT_EQ(composite.providerIdentifier(" \t"), std::nullopt);
    EXPECT_EQ(composite.providerIdentifier(""), std::nullopt);
}

TEST(DefaultContextProviders, StandInsStillCaptureTheApplication) {
    const CompositeContextProvider composite;
    struct Row {
        std::string bundleID;
        AppCategory category;
    };
    for (const Row& row : {Row{"com.google.Chrome", AppCategory::browser},
                           Row{"org.mozilla.firefox", AppCategory::browser},
                           Row{"com.tencent.xinWeChat", AppCategory::instantMessaging},
                           Row{"com.figma.Desktop", AppCategory::creative},
                           Row{"org.example.tool", AppCategory::other}}) {
        const auto snapshot = composite.captureContext({row.bundleID, "App", 4242}, {}, {});
        ASSERT_TRUE(snapshot) << row.bundleID;
        EXPECT_EQ(snapshot->captureMethod, "app") << row.bundleID;
        EXPECT_EQ(snapshot->category, row.category) << row.bundleID;
        EXPECT_EQ(snapshot->primaryKey, std::nullopt) << row.bundleID;
        EXPECT_EQ(snapshot->fallbackKeys,
                  std::vector<ContextKey>{ContextKey::app(row.bundleID, row.category)})
            << row.bundleID;
    }
    // Safari's window cannot be checked without Accessibility, so it counts as private
    // and nothing is learned from it.
    const auto safari = composite.captureContext({"com.apple.Safari", "Safari", 4242}, {}, {});
    ASSERT_TRUE(safari);
    EXPECT_TRUE(safari->isPrivate);
    EXPECT_EQ(safari->captureMethod, "ax-unverified");
}

TEST(DefaultContextProviders, PaddedBrowserIdentifierFallsThroughToTheWindowTitle) {
    const CompositeContextProvider composite;
    // The browser provider is asked (the composite tests the trimmed identifier) but finds
    // the padded one in no table; the window-title provider answers with the untrimmed
    // identifier's category, which is how its answer differs from the composite's own.
    const auto snapshot = composite.captureContext({" com.google.Chrome ", "Chrome", 4242}, {}, {});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "app");
    EXPECT_EQ(snapshot->category, AppCategory::other);
}

}  // namespace
}  // namespace wayrune
