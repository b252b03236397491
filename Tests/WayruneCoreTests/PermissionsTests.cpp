#include "WayruneCore/Permissions.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "JSONTestSupport.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using State = PermissionGrantState;

PermissionReport report(State accessibility) {
    return {{{PermissionKind::accessibility, accessibility},
             {PermissionKind::automation, State::denied},
             {PermissionKind::screenRecording, State::denied}},
            {{"com.example.browser", State::notDetermined}},
            1'700'000'000.5,
            "Choose an X11 session when you log in."};
}

TEST(PermissionReport, CoreIsReadyOnlyWithAccessibilityGranted) {
    EXPECT_FALSE(PermissionReport{}.isCoreReady());
    EXPECT_EQ(PermissionReport{}.stateFor(PermissionKind::accessibility), State::unknown);
    EXPECT_TRUE(report(State::granted).isCoreReady());
    EXPECT_TRUE(report(State::granted).missingRequired().empty());
    for (const auto state : {State::notRequired, State::notDetermined, State::denied}) {
        EXPECT_EQ(report(state).missingRequired(), std::vector{PermissionKind::accessibility});
    }
}

TEST(PermissionReport, EqualityAndHashCoverTheTime) {
    auto later = report(State::granted);
    EXPECT_EQ(std::hash<PermissionReport>{}(later),
              std::hash<PermissionReport>{}(report(State::granted)));
    later.generatedAt += 1;
    EXPECT_NE(later, report(State::granted));
}

TEST(PermissionReport, JSONRoundTripsAndIsStrict) {
    const json document = report(State::granted);
    EXPECT_EQ(document.at("states").at("screenRecording"), "denied");
    EXPECT_EQ(document.at("generatedAt"), 1'700'000'000.5);
    EXPECT_EQ(document.get<PermissionReport>(), report(State::granted));
    for (const char* key : {"states", "automationTargets", "generatedAt"}) {
        EXPECT_TRUE(failsToDecode<PermissionReport>(without(document, key), key));
    }
    auto unknownKind = document;
    unknownKind["states"]["camera"] = "granted";
    EXPECT_TRUE(failsToDecode<PermissionReport>(unknownKind, "camera"));
    auto badState = document;
    badState["automationTargets"]["com.example.browser"] = "Granted";
    EXPECT_TRUE(failsToDecode<PermissionReport>(badState, "com.example.browser"));
}

}  // namespace
}  // namespace wayrune
