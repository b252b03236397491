#include "WayruneApp/Entry/BuildEnvironmentReport.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "WayruneApp/Delegate/LaunchArguments.hpp"

namespace wayrune {
namespace {

TEST(BuildEnvironmentReport, OneCompactLineWithSortedKeys) {
    const AppBundle bundle{{{"CFBundleShortVersionString", "1.2.3"}}};
    EXPECT_EQ(BuildEnvironmentReport::line(bundle, {}, WayruneBuildEnvironment::production),
              R"({"bundleID":"com.wayrune.app","environment":"production","isSandbox":false,)"
              R"("marker":"WAYRUNE_BUILD_MODE_PRODUCTION","version":"1.2.3"})");
    EXPECT_EQ(BuildEnvironmentReport::line(AppBundle{}, {}, WayruneBuildEnvironment::sandbox),
              R"({"bundleID":"com.wayrune.app","environment":"sandbox","isSandbox":true,)"
              R"("marker":"WAYRUNE_BUILD_MODE_PRODUCTION","version":"0.0.1"})");
    // A version that is no text counts as missing.
    const AppBundle numeric{{{"CFBundleShortVersionString", 3}}};
    EXPECT_NE(BuildEnvironmentReport::line(numeric, {}, WayruneBuildEnvironment::debug)
                  ->find(R"("version":"0.0.1")"),
              std::string::npos);
}

TEST(BuildEnvironmentReport, NothingPrintedForAVersionThatIsNotUTF8) {
    const AppBundle broken{{{"CFBundleShortVersionString", std::string("1.\xff")}}};
    EXPECT_FALSE(
        BuildEnvironmentReport::line(broken, {}, WayruneBuildEnvironment::production).has_value());
}

TEST(BuildEnvironmentReport, OnlyTheExactSingleOptionSelectsTheReport) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(BuildEnvironmentReport::isRequested(Args{"wayrune", "--print-build-env"}));
    EXPECT_FALSE(BuildEnvironmentReport::isRequested(Args{"wayrune"}));
    EXPECT_FALSE(BuildEnvironmentReport::isRequested(Args{"wayrune", "--print-build-env", "x"}));
    EXPECT_FALSE(BuildEnvironmentReport::isRequested(Args{"wayrune", "--Print-Build-Env"}));
}

TEST(BuildEnvironmentReport, AFailedWriteIsReportedWithAFailureStatus) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(BuildEnvironmentReport::print(full, err), 1);
    std::fclose(full);
    std::rewind(err);
    char message[256] = {};
    ASSERT_NE(std::fgets(message, sizeof message, err), nullptr);
    EXPECT_NE(std::string(message).find("could not write the build environment"),
              std::string::npos);
    std::fclose(err);
}

TEST(LaunchArguments, RequestedSettingsSection) {
    using Args = std::vector<std::string>;
    using LaunchArguments::requestedSettingsSection;
    EXPECT_EQ(requestedSettingsSection(Args{"wayrune"}), std::nullopt);
    EXPECT_EQ(requestedSettingsSection(Args{"wayrune", "--open-settings"}), "overview");
    EXPECT_EQ(requestedSettingsSection(Args{"wayrune", "--open-settings", "favoritesAndBlacklist"}),
              "favoritesAndBlacklist");
    EXPECT_EQ(requestedSettingsSection(Args{"wayrune", "--open-settings", "nope"}), "overview");
    // The first occurrence counts.
    EXPECT_EQ(requestedSettingsSection(
                  Args{"wayrune", "--open-settings", "rules", "--open-settings", "preferences"}),
              "rules");
}

}  // namespace
}  // namespace wayrune
