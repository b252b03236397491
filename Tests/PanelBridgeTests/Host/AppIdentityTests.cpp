#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "PanelBridge/Host/AppIdentity.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

struct AppIdentityFixture : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("wayrune-identity-" + std::to_string(getpid()));
    fs::path user = root / "user";
    fs::path system = root / "system";

    void SetUp() override {
        fs::create_directories(user);
        fs::create_directories(system / "kde");
        write(system / "firefox-esr.desktop",
              "[Desktop Entry]\nName=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"
              "StartupWMClass=firefox-esr\n");
        write(system / "org.example.Editor.desktop",
              "[Desktop Entry]\nName=Editor\nExec=env LANG=C " + root.string() +
                  "/bin/editor --new\n[Desktop Action New]\nName=Other\n");
        write(system / "kde" / "viewer.desktop", "[Desktop Entry]\nName=Viewer\nExec=viewer\n");
        write(system / "chromium.desktop",
              "[Desktop Entry]\nName=Chromium\nExec=/usr/bin/chromium %U\n"
              "StartupWMClass=chromium\n");
        write(system / "shell.desktop", "[Desktop Entry]\nName=Shell\nExec=sh -c thing\n");
        // The user's own file wins over the system's.
        write(user / "firefox-esr.desktop",
              "[Desktop Entry]\nName=My Firefox\nStartupWMClass=firefox-esr\n");
        fs::create_directories(root / "bin");
        write(root / "bin" / "editor", "#!/bin/sh\n");
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
};

TEST_F(AppIdentityFixture, TakesTheFirstIdentityThatApplies) {
    const AppIdentity identity({user.string(), system.string()});
    AppFacts facts;
    facts.windowClass = "firefox-esr";
    EXPECT_EQ(identity.bundleID(facts), "firefox-esr");
    EXPECT_EQ(identity.displayName("firefox-esr"), "My Firefox");
    facts.flatpakID = "org.mozilla.firefox";
    EXPECT_EQ(identity.bundleID(facts), "org.mozilla.firefox");
    facts.gtkApplicationID = "org.xfce.mousepad";
    EXPECT_EQ(identity.bundleID(facts), "org.xfce.mousepad");

    AppFacts editor;
    editor.executablePath = (root / "bin" / "editor").string();
    EXPECT_EQ(identity.bundleID(editor), "org.example.Editor");
    EXPECT_EQ(identity.displayName("org.example.Editor"), "Editor");
    EXPECT_EQ(identity.displayName("kde-viewer"), "Viewer");  // nested folders join with "-"

    // Chromium with a profile of its own: no StartupWMClass matches, the class names the
    // desktop file.
    AppFacts chromium;
    chromium.windowInstance = "chromium (/home/u/profile)";
    chromium.windowClass = "Chromium";
    chromium.executablePath = "/usr/lib/chromium/chromium";
    EXPECT_EQ(identity.bundleID(chromium), "chromium");

    // A launcher that starts a shell names no program; nothing is guessed.
    AppFacts shell;
    shell.executablePath = "/bin/sh";
    EXPECT_EQ(identity.bundleID(shell), std::nullopt);
    EXPECT_EQ(identity.bundleID(AppFacts{}), std::nullopt);
}

// Desktop files come from anyone: names are well-formed text with the format's escapes
// undone, and an oversized file is not read.
TEST_F(AppIdentityFixture, ReadsOnlyWhatADesktopFileCanHonestlySay) {
    write(system / "odd.desktop", "[Desktop Entry]\nName=Caf\xC3 Two\\sWords\n");
    write(system / "big.desktop", "[Desktop Entry]\nName=Big\nStartupWMClass=HugeClass\n" +
                                      std::string(300 * 1024, '#') + "\n");
    const AppIdentity identity({user.string(), system.string()});
    EXPECT_EQ(identity.displayName("odd"), "Caf\uFFFD Two Words");

    AppFacts huge;
    huge.windowClass = "HugeClass";
    EXPECT_EQ(identity.bundleID(huge), std::nullopt);
    EXPECT_EQ(identity.displayName("big"), std::nullopt);
}

TEST_F(AppIdentityFixture, ReadsTheFlatpakApplication) {
    const auto proc = root / "proc";
    fs::create_directories(proc / "42" / "root");
    write(proc / "42" / "root" / ".flatpak-info",
          "[Instance]\nname=wrong\n[Application]\nname=org.telegram.desktop\n");
    EXPECT_EQ(AppIdentity::flatpakID(proc.string(), 42), "org.telegram.desktop");
    EXPECT_EQ(AppIdentity::flatpakID(proc.string(), 43), "");
}

// Any client sets _GTK_APPLICATION_ID on its windows; what is no application id names
// nothing, and the application is told by its window class instead.
TEST_F(AppIdentityFixture, TakesNoIllFormedApplicationID) {
    const AppIdentity identity({user.string(), system.string()});
    for (const std::string& id : std::vector<std::string>{
             "org.example\xFF\xFE",
             "org.\xC3\xA9"
             "diteur.app",
             "org.example.app\n", "mousepad", ".org.example", "org.example.", "org..example",
             "org.example/../../app", "org example.app", "org." + std::string(252, 'a')}) {
        AppFacts facts;
        facts.gtkApplicationID = id;
        facts.flatpakID = id;
        facts.windowClass = "firefox-esr";
        EXPECT_EQ(identity.bundleID(facts), "firefox-esr") << id;
    }
    for (const std::string& id :
         std::vector<std::string>{"org.xfce.mousepad", "org.gnome.Text-Editor", "io.github.a_b.c9",
                                  "org." + std::string(251, 'a')}) {
        AppFacts facts;
        facts.gtkApplicationID = id;
        EXPECT_EQ(identity.bundleID(facts), id);
    }
}

TEST(SystemWorkspacePortalTest, RecognisesTheDesktopPortals) {
    EXPECT_TRUE(SystemWorkspace::isPortal("/usr/libexec/xdg-desktop-portal-gtk"));
    EXPECT_TRUE(SystemWorkspace::isPortal("/usr/lib/xdg-desktop-portal-kde"));
    EXPECT_FALSE(SystemWorkspace::isPortal("/usr/libexec/xdg-desktop-portal"));
    EXPECT_FALSE(SystemWorkspace::isPortal(std::nullopt));
}

// Windows transient for each other's, as any client may make them: the chain is followed
// past portals to the application they work for, and never loops.
TEST(SystemWorkspacePortalTest, FollowsTransientWindowsPastPortalsAndNeverLoops) {
    const auto follow = [](std::map<std::int32_t, std::int32_t> hosts,
                           std::set<std::int32_t> portals) {
        return SystemWorkspace::portalHost(
            1,
            [&](std::int32_t pid) -> std::optional<std::int32_t> {
                const auto found = hosts.find(pid);
                return found == hosts.end() ? std::nullopt : std::optional{found->second};
            },
            [&](std::int32_t pid) { return portals.contains(pid); });
    };
    EXPECT_EQ(follow({{1, 2}}, {1}), 2);
    EXPECT_EQ(follow({{1, 2}, {2, 3}}, {1, 2}), 3);  // a portal's dialog over a portal's
    EXPECT_EQ(follow({}, {1}), std::nullopt);
    EXPECT_EQ(follow({{1, 2}, {2, 1}}, {1, 2}), std::nullopt);  // two portals, each other's
    EXPECT_EQ(follow({{1, 1}}, {1}), std::nullopt);
    std::map<std::int32_t, std::int32_t> chain;
    std::set<std::int32_t> portals;
    for (std::int32_t pid = 1; pid < 1000; ++pid) {
        chain[pid] = pid + 1;
        portals.insert(pid);
    }
    EXPECT_EQ(follow(chain, portals), std::nullopt);
}

}  // namespace
}  // namespace wayrune
