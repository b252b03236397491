// The browser provider against real browsers reading a page of a loopback HTTP server:
// Firefox ESR (Debian's firefox-esr), and Chromium when it is installed. Each test starts
// its browser with a fresh profile in the run's HOME; every wait has a deadline.
#include <unistd.h>

#include "Browsers.hpp"
#include "ContextCaptureFixture.hpp"
#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "Support/Updates/LoopbackHTTPServer.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune::desktoptest {
namespace {

// Deadlines, in real seconds. A fresh Firefox profile shows its first page in about 3 s;
// its first file dialog is on the bus about 1.5 s after the key, more on a loaded machine,
// where Firefox lets requests run out while it builds the dialog.
constexpr double browserStartDeadline = 15.0;
constexpr double pageDeadline = 5.0;
constexpr double dialogDeadline = 10.0;
constexpr double jumpDeadline = 5.0;
constexpr double dismissalDeadline = 7.0;  // a Save dialog's confirmation checks take 4 s
// A moment for a dialog to act on anything it was sent.
constexpr double settle = 0.6;

constexpr const char* pagePath = "/docs/guide.html";
constexpr const char* pageTitle = "Wayrune docs";

struct DesktopBrowserTest : ContextCaptureFixture {
    LoopbackHTTPServer server;

    void SetUp() override {
        ContextCaptureFixture::SetUp();
        // Without keep-alive: the server's threads would wait for the browser's idle
        // connections when it stops.
        const std::vector<std::pair<std::string, std::string>> closing{{"Connection", "close"}};
        server.answer(pagePath, {200, closing,
                                 std::string("<html><head><title>") + pageTitle +
                                     "</title></head><body><h1>Guide</h1></body></html>",
                                 "text/html"});
        server.answer("/favicon.ico", {404, closing, "", "text/plain"});
    }

    Fixture& launchFirefox(const std::vector<std::string>& arguments,
                           const std::string& preferences = {}) {
        const auto profile = work / "firefox-profile";
        writeFirefoxProfile(profile, preferences);
        // Gecko puts its tree on the bus only when told that assistive technology is on.
        std::vector<std::string> command{"env",      "GNOME_ACCESSIBILITY=1", "firefox-esr",
                                         "-profile", profile.string(),        "-no-remote"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return launch(command);
    }

    fs::path profile() const { return work / "chromium-profile"; }

    Fixture& launchChromium(const std::vector<std::string>& arguments) {
        // Chromium keeps its tree to itself without the flag; as root it needs no sandbox.
        std::vector<std::string> command{"chromium",       "--user-data-dir=" + profile().string(),
                                         "--no-first-run", "--no-default-browser-check",
                                         "--disable-gpu",  "--force-renderer-accessibility"};
        if (geteuid() == 0)
            command.emplace_back("--no-sandbox");
        command.insert(command.end(), arguments.begin(), arguments.end());
        return launch(command);
    }

    // Whether the process's active window shows the page's document on the bus.
    bool showsThePage(std::int32_t pid) {
        for (const auto app : testBus.applications()) {
            if (testBus.processOf(app) != pid)
                continue;
            const auto count = testBus.childCount(app);
            for (std::int32_t i = 0; i < count; ++i) {
                const auto window = testBus.childAt(app, i);
                if (!window || !testBus.states(window).has(AccessibleState::active))
                    continue;
                const auto document =
                    testBus.findDescendant(window, {AccessibleState::showing}, {"document web"});
                const auto attributes = testBus.documentAttributes(document);
                for (const auto* key : {"DocURL", "URI"}) {
                    if (const auto found = attributes.find(key);
                        found != attributes.end() && found->second == server.url(pagePath)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // The front application once its active window shows the loaded page, as the
    // workspace names it.
    std::optional<HostAppInfo> hostShowingThePage(const Fixture& browser) {
        const auto pid = browser.processID();
        if (!waitForActiveFrame(pid, pageTitle, browserStartDeadline) ||
            !waitFor(pageDeadline, [&] { return showsThePage(pid); })) {
            ADD_FAILURE() << "no active window showing \"" << pageTitle << "\" within "
                          << browserStartDeadline << " s (active: \"" << activeFrameTitle(pid)
                          << "\")";
            return std::nullopt;
        }
        return frontmostHost();
    }

    void expectThePageSite(const std::optional<ContextSnapshot>& snapshot) {
        ASSERT_TRUE(snapshot);
        SCOPED_TRACE("captured " + snapshot->toJSON().dump());
        EXPECT_EQ(snapshot->category, AppCategory::browser);
        EXPECT_EQ(snapshot->captureMethod, "ax");
        EXPECT_FALSE(snapshot->isPrivate);
        EXPECT_EQ(snapshot->primaryKey, ContextKey::domain("127.0.0.1"));
        ASSERT_TRUE(snapshot->url);
        EXPECT_EQ(BrowserContextProvider::meaningfulPathPrefix(*snapshot->url), "127.0.0.1/docs");
    }

    // A private window's capture is marked private and names no site, so the dialog is
    // skipped and its folder never learned.
    void expectPrivateAndNeverLearned(const HostAppInfo& host,
                                      const std::optional<ContextSnapshot>& snapshot) {
        ASSERT_TRUE(snapshot);
        SCOPED_TRACE("captured " + snapshot->toJSON().dump());
        EXPECT_TRUE(snapshot->isPrivate);
        EXPECT_EQ(snapshot->captureMethod, "ax-private");
        EXPECT_FALSE(snapshot->primaryKey);
        EXPECT_FALSE(snapshot->url);
        EXPECT_FALSE(snapshot->windowTitle);
        EXPECT_FALSE(snapshot->isRecordable());
        WayruneCoordinator::AppearanceFacts facts;
        facts.hostBundleID = host.bundleID;
        facts.action = PanelActionType::save;
        facts.snapshot = *snapshot;
        facts.autoJumpAllowed = true;
        const auto verdict = WayruneCoordinator::initialVerdict(facts);
        EXPECT_EQ(verdict.decision, TriggerDecision::skip);
        ASSERT_TRUE(verdict.status);
        EXPECT_EQ(verdict.status->text,
                  L10n("Private window · Folder will not be recorded", "无痕窗口 · 不会记录目录"));
    }
};

// Each browser's tests are skipped where it is not installed.
struct DesktopFirefoxTest : DesktopBrowserTest {
    void SetUp() override {
        if (!installed("firefox-esr"))
            GTEST_SKIP() << "firefox-esr is not installed (scripts/setup.sh installs it)";
        DesktopBrowserTest::SetUp();
    }
};
struct DesktopChromiumTest : DesktopBrowserTest {
    void SetUp() override {
        if (!installed("chromium"))
            GTEST_SKIP() << "Chromium is not installed: its capture is not tested here";
        DesktopBrowserTest::SetUp();
    }
};

TEST_F(DesktopFirefoxTest, FrontTabGivesItsSiteAndPathPrefix) {
    const auto url = server.url(pagePath);
    auto& firefox = launchFirefox({url});
    const auto host = hostShowingThePage(firefox);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pid, firefox.processID());
    EXPECT_EQ(host->bundleID, "firefox-esr");

    const auto snapshot = capture(*host);
    ASSERT_NO_FATAL_FAILURE(expectThePageSite(snapshot));
    EXPECT_EQ(snapshot->url, url);
    EXPECT_EQ(snapshot->windowTitle, std::string(pageTitle) + " — Mozilla Firefox");
}

TEST_F(DesktopFirefoxTest, SiteIsReadBehindItsOpenDialog) {
    auto& firefox = launchFirefox({server.url(pagePath)});
    ASSERT_TRUE(hostShowingThePage(firefox));

    // The dialog takes the focus; the site is read from the window behind it.
    ASSERT_TRUE(pressKeys({"Control_L", "o"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.host.pid, firefox.processID());
    EXPECT_EQ(panel.host.bundleID, "firefox-esr");

    const auto snapshot = capture(panel.host);
    ASSERT_NO_FATAL_FAILURE(expectThePageSite(snapshot));
    EXPECT_EQ(snapshot->url, server.url(pagePath));
}

// Firefox's own GTK dialog, as where the desktop has no portal: a window of the browser's
// process in front of the page.
TEST_F(DesktopFirefoxTest, SiteIsReadBehindItsOwnSaveDialog) {
    auto& firefox = launchFirefox({server.url(pagePath)},
                                  "user_pref(\"widget.use-xdg-desktop-portal.file-picker\", 0);\n");
    ASSERT_TRUE(hostShowingThePage(firefox));

    ASSERT_TRUE(pressKeys({"Control_L", "s"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.host.pid, firefox.processID());
    EXPECT_FALSE(panel.servicePID) << "whose dialog it is";

    const auto snapshot = capture(panel.host);
    ASSERT_NO_FATAL_FAILURE(expectThePageSite(snapshot));
    EXPECT_EQ(snapshot->url, server.url(pagePath));
}

TEST_F(DesktopFirefoxTest, PrivateWindowIsPrivateAndNeverLearned) {
    auto& firefox = launchFirefox({"-private-window", server.url(pagePath)});
    const auto host = hostShowingThePage(firefox);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pid, firefox.processID());
    expectPrivateAndNeverLearned(*host, capture(*host));
}

TEST_F(DesktopChromiumTest, FrontTabGivesItsSite) {
    auto& chromium = launchChromium({server.url(pagePath)});
    const auto host = hostShowingThePage(chromium);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pid, chromium.processID());
    EXPECT_EQ(host->bundleID, "chromium");
    const auto snapshot = capture(*host);
    ASSERT_NO_FATAL_FAILURE(expectThePageSite(snapshot));
    EXPECT_EQ(snapshot->url, server.url(pagePath));
    EXPECT_EQ(snapshot->windowTitle, std::string(pageTitle) + " - Chromium");
}

TEST_F(DesktopChromiumTest, SiteIsReadBehindItsOpenDialog) {
    auto& chromium = launchChromium({server.url(pagePath)});
    ASSERT_TRUE(hostShowingThePage(chromium));

    ASSERT_TRUE(pressKeys({"Control_L", "o"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.host.pid, chromium.processID());
    EXPECT_EQ(panel.host.bundleID, "chromium");
    EXPECT_EQ(panel.action, PanelActionType::open);

    const auto snapshot = capture(panel.host);
    ASSERT_NO_FATAL_FAILURE(expectThePageSite(snapshot));
    EXPECT_EQ(snapshot->url, server.url(pagePath));
}

// The paths of the files in the test's folder, the browser's profile left out.
std::vector<std::string> filesWritten(const fs::path& work, const fs::path& profile) {
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
        if (entry.is_regular_file() && !entry.path().string().starts_with(profile.string()))
            written.push_back(fs::relative(entry.path(), work).string());
    }
    std::sort(written.begin(), written.end());
    return written;
}

// What a user of Chromium gets from a jump in its Save dialog. On a desktop with the
// portal the dialog is the portal's GTK dialog, for Chromium's window: it moves with the
// name kept, and Save writes the page there and is learned as confirmed. Without it,
// Chromium's own GTK dialog moves neither by its name field nor by keys, and accepting a
// folder path there closes it without saving: the bridge refuses to jump and leaves the
// dialog as it was.
TEST_F(DesktopChromiumTest, AJumpInItsSaveDialogGoesWhereTheDialogCanFollow) {
    const bool portal = desktopPortalAvailable();
    SCOPED_TRACE(portal ? "with the desktop portal" : "without the desktop portal");
    auto& chromium = launchChromium({server.url(pagePath)});
    ASSERT_TRUE(hostShowingThePage(chromium));

    ASSERT_TRUE(pressKeys({"Control_L", "s"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.host.pid, chromium.processID());
    EXPECT_EQ(panel.host.bundleID, "chromium");
    ASSERT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.servicePID.has_value(), portal) << "whose dialog it is";
    const auto suggested = std::string(pageTitle) + ".html";
    EXPECT_EQ(panel.initialFilename, suggested);

    const auto target = (work / "target").string();
    auto jump = spawn(loop, bridge->jump(panel.id, target, true, false));
    ASSERT_TRUE(waitFor(jumpDeadline, [&] { return jump.isDone(); }));
    if (!portal) {
        EXPECT_EQ(describe(jump.result()), "failed: Go to Folder field did not appear");
        pause(settle);
        EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty()) << "the dialog closed";
        EXPECT_FALSE(chromium.hasExited());
        EXPECT_EQ(filesWritten(work, profile()),
                  (std::vector<std::string>{"target/b.txt", "x/a.txt"}));
        // Nor in the folder the dialog shows.
        EXPECT_FALSE(fs::exists(work.parent_path() / "Downloads" / suggested));
        return;
    }

    ASSERT_EQ(describe(jump.result()), "succeeded " + target);
    const auto window = fixtureWindow(*panel.servicePID);
    ASSERT_NE(window, 0u);
    const auto field = testBus.findDescendant(
        window, {AccessibleState::editable, AccessibleState::showing}, {"text"});
    ASSERT_NE(field, 0u);
    EXPECT_EQ(testBus.text(field)->text, suggested);
    EXPECT_EQ(filesWritten(work, profile()), (std::vector<std::string>{"target/b.txt", "x/a.txt"}));

    // GTK ignores an accept pressed while it still loads the folder.
    pause(settle);
    ASSERT_TRUE(click(findIn(window, "push button", "Save")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, target);
    EXPECT_TRUE(waitFor(pageDeadline, [&] { return fs::exists(work / "target" / suggested); }));
}

TEST_F(DesktopChromiumTest, IncognitoWindowIsPrivateAndNeverLearned) {
    auto& chromium = launchChromium({"--incognito", server.url(pagePath)});
    const auto host = hostShowingThePage(chromium);
    ASSERT_TRUE(host);
    expectPrivateAndNeverLearned(*host, capture(*host));
}

}  // namespace
}  // namespace wayrune::desktoptest
