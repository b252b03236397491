#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

// Desktop files and window properties come from anyone: names are well-formed text with
// the format's escapes undone, an oversized file is not read, and a GTK application id
// that is no text names nothing.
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

    AppFacts garbled;
    garbled.gtkApplicationID = "org.\xFF\xFE";
    garbled.windowClass = "chromium";
    EXPECT_EQ(identity.bundleID(garbled), "chromium");
}

TEST_F(AppIdentityFixture, ReadsTheFlatpakApplication) {
    const auto proc = root / "proc";
    fs::create_directories(proc / "42" / "root");
    write(proc / "42" / "root" / ".flatpak-info",
          "[Instance]\nname=wrong\n[Application]\nname=org.telegram.desktop\n");
    EXPECT_EQ(AppIdentity::flatpakID(proc.string(), 42), "org.telegram.desktop");
    EXPECT_EQ(AppIdentity::flatpakID(proc.string(), 43), "");
}

TEST(SystemWorkspacePortalTest, RecognisesTheDesktopPortals) {
    EXPECT_TRUE(SystemWorkspace::isPortal("/usr/libexec/xdg-desktop-portal-gtk"));
    EXPECT_TRUE(SystemWorkspace::isPortal("/usr/lib/xdg-desktop-portal-kde"));
    EXPECT_FALSE(SystemWorkspace::isPortal("/usr/libexec/xdg-desktop-portal"));
    EXPECT_FALSE(SystemWorkspace::isPortal(std::nullopt));
}

}  // namespace
}  // namespace wayrune
