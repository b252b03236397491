#include <gtest/gtest.h>

#include <map>

#include "LinuxAccessibility/Session/SessionRequirements.hpp"

namespace wayrune {
namespace {

using Requirement = SessionRequirement;

SessionRequirements::Session sessionWith(std::map<std::string, std::string> variables,
                                         bool bus = true, bool enabled = true,
                                         bool chromium = false) {
    SessionRequirements::Session session;
    session.environment = [variables](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
    session.accessibilityBusReachable = [bus] { return bus; };
    session.accessibilityEnabled = [enabled] { return std::optional<bool>(enabled); };
    session.chromiumInstalled = [chromium] { return chromium; };
    session.chromiumFlagSet = [] { return false; };
    return session;
}

const std::map<std::string, std::string> ready{
    {"DISPLAY", ":0"}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}, {"GNOME_ACCESSIBILITY", "1"}};

TEST(SessionRequirementsTest, AReadySessionLacksNothing) {
    EXPECT_TRUE(SessionRequirements::missing(sessionWith(ready)).empty());
    EXPECT_EQ(SessionRequirements::describe({}), "");
}

TEST(SessionRequirementsTest, NamesWhatIsMissing) {
    auto wayland = ready;
    wayland["XDG_SESSION_TYPE"] = "wayland";
    EXPECT_EQ(SessionRequirements::missing(sessionWith(wayland)),
              std::vector<Requirement>{Requirement::x11Session});
    auto hidden = ready;
    hidden["NO_AT_BRIDGE"] = "1";
    EXPECT_EQ(SessionRequirements::missing(sessionWith(hidden)),
              std::vector<Requirement>{Requirement::atBridgeAllowed});
    EXPECT_EQ(SessionRequirements::missing(sessionWith(ready, true, false)),
              std::vector<Requirement>{Requirement::accessibilityEnabled});
    // Without a bus, whether it is enabled cannot be told: only the bus is named.
    EXPECT_EQ(SessionRequirements::missing(sessionWith(ready, false, false)),
              std::vector<Requirement>{Requirement::accessibilityBus});
    EXPECT_EQ(SessionRequirements::missing(sessionWith(ready, true, true, true)),
              std::vector<Requirement>{Requirement::chromiumFlag});
    EXPECT_EQ(SessionRequirements::missing(sessionWith({})),
              (std::vector<Requirement>{Requirement::x11Session, Requirement::qtSwitch,
                                        Requirement::geckoSwitch}));
}

TEST(SessionRequirementsTest, DescribesEachMissingRequirement) {
    const auto text = SessionRequirements::describe(
        {Requirement::x11Session, Requirement::atBridgeAllowed, Requirement::qtSwitch});
    EXPECT_NE(text.find("X11 session"), std::string::npos);
    EXPECT_NE(text.find("NO_AT_BRIDGE"), std::string::npos);
    EXPECT_NE(text.find("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // Never the switch that starts the desktop's screen reader.
    EXPECT_EQ(text.find("ScreenReader"), std::string::npos);
}

}  // namespace
}  // namespace wayrune
