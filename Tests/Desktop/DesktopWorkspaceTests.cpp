// The workspace against windows that other X clients made: what they write into their
// windows' properties names no process, no application and no loop.
#include <unistd.h>

#include <cstdlib>
#include <limits>

#include "DesktopFixture.hpp"
#include "ForeignWindows.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "PanelBridge/PanelBridgeModule.hpp"

namespace wayrune::desktoptest {
namespace {

ForeignWindows::Properties ownedBy(unsigned long pid) {
    ForeignWindows::Properties properties;
    properties.pid = pid;
    return properties;
}

struct WorkspaceFixture : ::testing::Test {
    VirtualClock clock{0};
    VirtualLoop loop{clock};
    ForeignWindows windows;
    fs::path work;
    std::vector<std::unique_ptr<Fixture>> processes;

    void SetUp() override {
        ASSERT_TRUE(windows.isOpen()) << "no X display";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(work);
        fs::create_directories(work);
    }

    void TearDown() override {
        if (HasFailure())
            saveEvidence();
    }

    // A process running a copy of `sleep` under this name, as a desktop portal would run.
    std::int32_t startProcessNamed(const std::string& name) {
        const auto program = work / name;
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        processes.push_back(std::make_unique<Fixture>(std::vector<std::string>{program, "60"}));
        return processes.back()->processID();
    }

    // Polls until `done` or the deadline; whether `done` held.
    template <class Done>
    bool waitFor(double seconds, Done done) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Shows the windows and activates the first, once the window manager manages them all.
    bool showAndActivate(const std::vector<unsigned long>& shown) {
        for (const auto window : shown)
            windows.show(window);
        if (!waitFor(10, [&] {
                return std::all_of(shown.begin(), shown.end(),
                                   [&](auto window) { return windows.isManaged(window); });
            })) {
            return false;
        }
        windows.activate(shown.front());
        return waitFor(10, [&] { return windows.activeWindow() == shown.front(); });
    }

    // A screenshot and every window's properties, beside the test binary.
    void saveEvidence() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto stem = fs::current_path() / "desktop-failures" /
                          (std::string(info->test_suite_name()) + "." + info->name());
        fs::create_directories(stem.parent_path());
        std::string command = "import -window root '" + stem.string() + ".png' >/dev/null 2>&1";
        for (const auto window : windows.created())
            command += "; xprop -id " + std::to_string(window) + " >>'" + stem.string() + ".txt'";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
        std::cerr << "evidence saved at " << stem << ".png/.txt\n";
    }
};

// Two processes whose executables are portals own windows transient for each other: each
// portal is listed as the panel service working for nobody.
TEST_F(WorkspaceFixture, PortalsWhoseWindowsAreTransientForEachOtherWorkForNoApplication) {
    const auto first = startProcessNamed("xdg-desktop-portal-first");
    const auto second = startProcessNamed("xdg-desktop-portal-second");
    const auto a = windows.create(ownedBy(first));
    const auto b = windows.create(ownedBy(second));
    windows.setTransientFor(a, b);
    windows.setTransientFor(b, a);
    ASSERT_TRUE(showAndActivate({a, b}));

    SystemWorkspace workspace(loop);
    const auto front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, first);
    EXPECT_EQ(front->bundleID, PanelBridgeModule::panelServiceBundleID);
    EXPECT_EQ(front->localizedName, "xdg-desktop-por");  // the kernel keeps 15 bytes
    const auto apps = workspace.runningApplications();
    for (const auto pid : {first, second}) {
        const auto app = std::find_if(apps.begin(), apps.end(),
                                      [pid](const auto& listed) { return listed.pid == pid; });
        ASSERT_NE(app, apps.end()) << pid;
        EXPECT_EQ(app->bundleID, PanelBridgeModule::panelServiceBundleID) << pid;
        EXPECT_EQ(app->localizedName, "xdg-desktop-por") << pid;
    }
}

// 0xFFFFFFFF would be process -1, which stands for every process to kill(2).
TEST_F(WorkspaceFixture, AWindowOfNoProcessMakesNoFrontApplication) {
    const auto window = windows.create(ownedBy(0xFFFFFFFFUL));
    ASSERT_TRUE(showAndActivate({window}));
    SystemWorkspace workspace(loop);
    const auto front = workspace.frontmostApplication();
    EXPECT_FALSE(front) << "pid " << front->pid;
}

// An application id that is no application id names no application: the window's class
// does.
TEST_F(WorkspaceFixture, AnIllFormedGtkApplicationIDIsNoBundleIdentifier) {
    auto properties = ownedBy(static_cast<unsigned long>(getpid()));
    properties.gtkApplicationID = "org.example\xFF\xFE";
    const auto window = windows.create(properties);
    ASSERT_TRUE(showAndActivate({window}));
    SystemWorkspace workspace(loop);
    const auto front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, getpid());
    EXPECT_EQ(front->bundleID, std::nullopt);
    EXPECT_EQ(front->localizedName, "wayrune-foreign");
}

}  // namespace
}  // namespace wayrune::desktoptest
