#include "Updates/ServiceConfiguration.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {
namespace {

using Mode = WayruneBuildEnvironment;

TEST(ServiceConfiguration, FeedFollowsTheBuildEnvironmentAndItsSources) {
    const nlohmann::json info = {{"WayruneUpdateFeedURL", "https://feeds.example.org/latest"}};
    const Environment local{{"WAYRUNE_UPDATE_FEED_URL", "http://127.0.0.1:8080/feed?x=1"}};
    const Environment blank{{"WAYRUNE_UPDATE_FEED_URL", ""}};
    struct Case {
        Mode mode;
        nlohmann::json info;
        Environment environment;
        std::optional<std::string> feed;
    };
    const std::vector<Case> cases{
        {Mode::production, info, local, WayruneConstants::productionUpdateFeedURL},
        {Mode::sandbox, info, local, "http://127.0.0.1:8080/feed?x=1"},
        {Mode::sandbox, info, {}, "https://feeds.example.org/latest"},
        // A present but unusable variable hides the dictionary's address.
        {Mode::sandbox, info, blank, WayruneConstants::sandboxUpdateFeedURL},
        {Mode::sandbox,
         info,
         {{"WAYRUNE_UPDATE_FEED_URL", "ftp://x.org/feed"}},
         WayruneConstants::sandboxUpdateFeedURL},
        {Mode::sandbox, {{"WayruneUpdateFeedURL", 42}}, {}, WayruneConstants::sandboxUpdateFeedURL},
        {Mode::debug, info, local, "http://127.0.0.1:8080/feed?x=1"},
        {Mode::debug, info, {}, "https://feeds.example.org/latest"},
        {Mode::debug, info, blank, std::nullopt},
        {Mode::debug, nlohmann::json::object(), {}, std::nullopt},
        {Mode::debug, nlohmann::json(), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto configuration = ServiceConfiguration::resolve(c.mode, c.info, c.environment);
        EXPECT_EQ(configuration.updateFeedURL, c.feed) << toText(c.mode) << " " << c.info.dump();
        EXPECT_EQ(configuration.requestTimeout, 15);
    }
}

TEST(ServiceConfiguration, TimeOutIsAtLeastOneSecond) {
    EXPECT_EQ(ServiceConfiguration(std::nullopt, 0.2).requestTimeout, 1);
    EXPECT_EQ(ServiceConfiguration(std::nullopt, -5).requestTimeout, 1);
    EXPECT_EQ(ServiceConfiguration(std::nullopt, std::nan("")).requestTimeout, 1);
    EXPECT_EQ(ServiceConfiguration(" not checked ", 2.5),
              ServiceConfiguration(" not checked ", 2.5));
    EXPECT_EQ(ServiceConfiguration(" not checked ", 2.5).updateFeedURL, " not checked ");
}

TEST(ServiceConfiguration, ParseHTTPURLNeedsAWebSchemeAndAHost) {
    using P = ServiceConfiguration;
    EXPECT_EQ(P::parseHTTPURL(std::nullopt), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("   \n"), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("mailto:help@wayrune.app"), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("https:///notes"), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("wayrune.app/notes"), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("https://way rune.app"), std::nullopt);
    EXPECT_EQ(P::parseHTTPURL("  HTTPS://Wayrune.app/Notes?v=2#top \n"),
              "HTTPS://Wayrune.app/Notes?v=2#top");
    EXPECT_EQ(P::parseHTTPURL("http://localhost:8080"), "http://localhost:8080");
}

}  // namespace
}  // namespace wayrune
