#include <gtest/gtest.h>

#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune {
namespace {

namespace XDG = XDGBaseDirectories;
using Paths = std::vector<std::filesystem::path>;

TEST(XDGBaseDirectories, VariablesCountOnlyWhenAbsolute) {
    struct Case {
        const char* name;
        Environment environment;
        const char* config;
        const char* data;
    };
    const Case cases[] = {
        {"set", {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}}, "/c", "/d"},
        {"unset", {{"HOME", "/h"}}, "/h/.config", "/h/.local/share"},
        {"empty",
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
         "/h/.config",
         "/h/.local/share"},
        {"relative",
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "conf"}, {"XDG_DATA_HOME", "./data"}},
         "/h/.config",
         "/h/.local/share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XDG::configHome(c.environment), c.config) << c.name;
        EXPECT_EQ(XDG::dataHome(c.environment), c.data) << c.name;
    }
}

TEST(XDGBaseDirectories, WithoutAUsableHomeTheAccountsHomeServes) {
    for (const Environment& environment : {Environment{}, Environment{{"HOME", "relative"}}}) {
        const auto home = XDG::home(environment);
        EXPECT_TRUE(home.is_absolute()) << home;
        EXPECT_EQ(XDG::configHome(environment), home / ".config");
    }
}

TEST(XDGBaseDirectories, DataIsSearchedInTheUsersFolderThenTheSystems) {
    EXPECT_EQ(XDG::dataSearchPath({{"HOME", "/h"}}),
              (Paths{"/h/.local/share", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(XDG::dataSearchPath(
                  {{"XDG_DATA_HOME", "/d"}, {"XDG_DATA_DIRS", "/opt/share::relative:/usr/share"}}),
              (Paths{"/d", "/opt/share", "/usr/share"}));
    // A list with nothing absolute in it is as good as none.
    EXPECT_EQ(XDG::dataDirs({{"XDG_DATA_DIRS", "a:b"}}), (Paths{"/usr/local/share", "/usr/share"}));
}

TEST(XDGBaseDirectories, TheRuntimeFolderIsOnlyAnAbsoluteOne) {
    EXPECT_EQ(XDG::runtimeDir({{"XDG_RUNTIME_DIR", "/run/user/1000"}}),
              std::filesystem::path("/run/user/1000"));
    EXPECT_EQ(XDG::runtimeDir({{"XDG_RUNTIME_DIR", "run"}}), std::nullopt);
    EXPECT_EQ(XDG::runtimeDir({}), std::nullopt);
}

}  // namespace
}  // namespace wayrune
