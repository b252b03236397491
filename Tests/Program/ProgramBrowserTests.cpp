// The program on Firefox ESR, as a user meets it, per website: a Save from each of two
// sites into a folder of its own is learned for that site, and each site's next Save
// dialog comes to its folder by itself with the suggested name kept; a private window
// learns nothing. Both with Firefox's own GTK dialog and with the desktop portal's
// chooser, a dialog of another process (`xdg-desktop-portal-gtk`) that must be keyed by
// the site of the browser that asked for it.
//
// The sites are one loopback server's, under two names: 127.0.0.1 and localhost.

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "Browsers.hpp"
#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"
#include "Support/Updates/LoopbackHTTPServer.hpp"

namespace wayrune::programtest {
namespace {

using desktoptest::Fixture;

// Deadlines, in real seconds, for a loaded machine.
constexpr double browserStartDeadline = 30.0;
constexpr double dialogDeadline = 15.0;
constexpr double folderDeadline = 15.0;
constexpr double learnDeadline = 15.0;

enum class Chooser { firefox, portal };

std::string describe(const ::testing::TestParamInfo<Chooser>& info) {
    return info.param == Chooser::firefox ? "FirefoxsOwnDialog" : "ThroughTheDesktopPortal";
}

void PrintTo(Chooser chooser, std::ostream* out) {
    *out << (chooser == Chooser::firefox ? "Firefox's own dialog" : "the desktop portal's");
}

struct Site {
    std::string title;
    std::string url;
};

class ProgramFirefox : public ProgramFixture, public ::testing::WithParamInterface<Chooser> {
protected:
    LoopbackHTTPServer server;
    Site alpha;
    Site beta;

    void SetUp() override {
        if (!desktoptest::installed("firefox-esr"))
            GTEST_SKIP() << "firefox-esr is not installed (scripts/setup.sh installs it)";
        if (GetParam() == Chooser::portal && !desktoptest::desktopPortalAvailable())
            GTEST_SKIP() << "the session bus cannot start the desktop portal";
        ProgramFixture::SetUp();
        alpha = {"Alpha guide", server.url("/alpha/guide.html")};
        beta = {"Beta notes",
                "http://localhost:" + std::to_string(server.port()) + "/beta/notes.html"};
        // Each page links to the other site, as pages do.
        serve("/alpha/guide.html", alpha, beta);
        serve("/beta/notes.html", beta, alpha);
        server.answer("/favicon.ico", {404, closing(), "", "text/plain"});
    }

    static std::vector<std::pair<std::string, std::string>> closing() {
        // Without keep-alive: the server's threads would wait for the browser's idle
        // connections when it stops.
        return {{"Connection", "close"}};
    }

    void serve(const std::string& path, const Site& site, const Site& linked) {
        server.answer(path, {200, closing(),
                             "<html><head><title>" + site.title + "</title></head><body><h1>" +
                                 site.title + "</h1><p><a href=\"" + linked.url + "\">" +
                                 linked.title + "</a></p></body></html>",
                             "text/html"});
    }

    // Firefox on a fresh profile whose Save dialogs open where the last Save went (first
    // `start`), for every site alike: Firefox's own memory per site is off, so what
    // brings a dialog to a site's folder is the program.
    Fixture& launchFirefox(const std::string& profileName, const fs::path& start,
                           std::vector<std::string> arguments) {
        const auto profile = work / profileName;
        desktoptest::writeFirefoxProfile(
            profile,
            "user_pref(\"browser.download.lastDir.savePerSite\", false);\n"
            "user_pref(\"browser.download.lastDir\", \"" +
                start.string() +
                "\");\n"
                "user_pref(\"widget.use-xdg-desktop-portal.file-picker\", " +
                (GetParam() == Chooser::portal ? "1" : "0") + ");\n");
        std::vector<std::string> command{"firefox-esr", "-profile", profile.string(), "-no-remote"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto& firefox = launch(command);
        firefoxPID_ = firefox.processID();
        return firefox;
    }

    // The browser's window showing the page titled `title`, made active as the user does
    // by clicking into the page when it seems not to be (the downloads panel that Firefox
    // opens after a Save may leave no window active when it goes), or 0.
    AtspiNode frontPage(const std::string& title) {
        AtspiNode frame = 0;
        AtspiNode heading = 0;
        waitFor(browserStartDeadline, [&] {
            for (const auto app : bus.applications()) {
                if (bus.processOf(app) != firefoxPID_)
                    continue;
                const auto count = bus.childCount(app);
                for (std::int32_t i = 0; i < count; ++i) {
                    const auto window = bus.childAt(app, i);
                    if (window && bus.name(window).starts_with(title) &&
                        bus.states(window).has(AccessibleState::showing) &&
                        (heading = findIn(window, "heading", title)) != 0) {
                        frame = window;
                        return true;
                    }
                }
            }
            return false;
        });
        EXPECT_NE(frame, 0) << "no window showing \"" << title << "\"";
        // Gecko does not always tell the bus that the window is active again; the keys
        // sent next show whether it has the focus.
        if (frame != 0 && !bus.states(frame).has(AccessibleState::active)) {
            click(heading);
            waitFor(1, [&] { return bus.states(frame).has(AccessibleState::active); });
        }
        return frame;
    }

    // Follows the page's link to `site`, as the user clicks it.
    bool follow(const std::string& from, const Site& site) {
        const auto frame = frontPage(from);
        const auto link = frame ? findIn(frame, "link", site.title) : 0;
        if (link == 0 || !click(link)) {
            ADD_FAILURE() << "no link to \"" << site.title << "\" on \"" << from << "\"";
            return false;
        }
        return frontPage(site.title) != 0;
    }

    // The Save dialog the browser shows now, its own or the portal's for it, or 0.
    AtspiNode saveDialog() {
        AtspiNode dialog = 0;
        waitFor(dialogDeadline, [&] {
            for (const auto app : bus.applications()) {
                const bool ours = bus.processOf(app) == firefoxPID_;
                if (!ours && bus.name(app) != "xdg-desktop-portal-gtk")
                    continue;
                const auto count = bus.childCount(app);
                for (std::int32_t i = 0; i < count; ++i) {
                    const auto window = bus.childAt(app, i);
                    if (window && bus.role(window) == "file chooser" &&
                        bus.name(window).starts_with("Save As") &&
                        bus.states(window).has(AccessibleState::showing)) {
                        dialogPID_ = bus.processOf(app).value_or(0);
                        dialog = window;
                        return true;
                    }
                }
            }
            return false;
        });
        EXPECT_NE(dialog, 0) << "no Save dialog within " << dialogDeadline << " s";
        if (dialog != 0) {
            EXPECT_EQ(dialogPID_ == firefoxPID_, GetParam() == Chooser::firefox)
                << "whose dialog it is: process " << dialogPID_;
        }
        return dialog;
    }

    // The dialog's suggested name, once it shows one.
    std::string suggestedName(AtspiNode dialog) {
        std::string name;
        waitFor(dialogDeadline, [&] {
            name = gtk3FileName(dialog).value_or("");
            return !name.empty();
        });
        return name;
    }

    // The folders in the places of GTK's file dialogs, as a user bookmarks the folders
    // they save to (GTK reads the list whenever it changes, in every process of the
    // session, the portal's too); taken out again when the test ends.
    void bookmark(const std::vector<fs::path>& folders) {
        const auto* config = std::getenv("XDG_CONFIG_HOME");
        bookmarks_ = fs::path(config ? config : work.string()) / "gtk-3.0" / "bookmarks";
        fs::create_directories(bookmarks_.parent_path());
        std::ofstream list(bookmarks_);
        for (const auto& folder : folders)
            list << fileURI(folder) << "\n";
    }

    void TearDown() override {
        ProgramFixture::TearDown();
        if (!bookmarks_.empty())
            fs::remove(bookmarks_);
    }

    static std::string fileURI(const fs::path& folder) {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string uri = "file://";
        for (const unsigned char c : folder.string()) {
            if (std::isalnum(c) ||
                std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
                uri += static_cast<char>(c);
            } else {
                uri += '%';
                uri += hex[c >> 4];
                uri += hex[c & 15];
            }
        }
        return uri;
    }

    // Clicks the folder's place in the dialog's side bar; GTK then shows it.
    bool goTo(AtspiNode dialog, const fs::path& folder) {
        const auto name = folder.filename().string();
        AtspiNode place = 0;
        waitFor(dialogDeadline, [&] {
            const auto places = findIn(dialog, "scroll pane", "Places");
            return places != 0 && (place = findIn(places, "label", name)) != 0;
        });
        if (place == 0 || !click(place)) {
            ADD_FAILURE() << "no place \"" << name << "\" in the dialog's side bar";
            return false;
        }
        return waitFor(folderDeadline, [&] { return gtk3ShownFolderName(dialog) == name; });
    }

    // The user saves the page into `folder`, going there by hand; the suggested name.
    std::string saveByHand(const fs::path& folder) {
        if (!desktoptest::pressKeys({"Control_L", "s"}))
            return {};
        const auto dialog = saveDialog();
        if (dialog == 0)
            return {};
        const auto name = suggestedName(dialog);
        EXPECT_FALSE(name.empty());
        // The user sees the bar come up beside the dialog before going anywhere.
        EXPECT_TRUE(waitFor(folderDeadline, [&] { return !programWindows().empty(); }))
            << "no bar for the dialog";
        EXPECT_TRUE(goTo(dialog, folder)) << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
        EXPECT_EQ(gtk3FileName(dialog), name);
        save(dialog, folder / name);
        return name;
    }

    // Clicks Save once GTK has settled in the folder (it ignores an accept while it still
    // loads one) and waits for the page to be written there.
    void save(AtspiNode dialog, const fs::path& file) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        const auto button = findIn(dialog, "push button", "Save");
        ASSERT_NE(button, 0);
        ASSERT_TRUE(click(button));
        EXPECT_TRUE(waitFor(learnDeadline, [&] { return fs::exists(file); }))
            << file << " was not written";
    }

    // Whether the program holds a rule sending Save dialogs of `domain` to `folder`.
    bool learned(const std::string& domain, const fs::path& folder) {
        return waitFor(learnDeadline, [&] {
            for (const auto& rule : storedRules()) {
                if (rule.sourceType == "domain" && rule.value == domain && rule.action == "save" &&
                    rule.folderPath == folder.string()) {
                    return true;
                }
            }
            return false;
        });
    }

    std::string rulesText() {
        std::string text;
        for (const auto& rule : storedRules())
            text += rule.sourceType + "|" + rule.scope + "|" + rule.value + " " + rule.action +
                    " -> " + rule.folderPath + "\n";
        return text;
    }

    // The next Save dialog comes to `folder` by itself with `name` kept.
    AtspiNode expectArrival(const fs::path& folder, const std::string& name) {
        EXPECT_TRUE(desktoptest::pressKeys({"Control_L", "s"}));
        const auto dialog = saveDialog();
        if (dialog == 0)
            return 0;
        EXPECT_TRUE(
            waitFor(folderDeadline,
                    [&] { return gtk3ShownFolderName(dialog) == folder.filename().string(); }))
            << "shown: " << gtk3ShownFolderName(dialog).value_or("-") << "\nrules:\n"
            << rulesText();
        EXPECT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == name; }))
            << "name: " << gtk3FileName(dialog).value_or("-");
        // The program is done with the dialog once its bar offers the jump's undo; the
        // user takes over.
        EXPECT_TRUE(waitFor(folderDeadline,
                            [&] {
                                return !programWindows().empty() &&
                                       findInProcess(programPID(), "", "Undo") != 0;
                            }))
            << "program windows: " << programWindows().size();
        return dialog;
    }

private:
    fs::path bookmarks_;
    std::int32_t firefoxPID_ = 0;
    std::int32_t dialogPID_ = 0;
};

TEST_P(ProgramFirefox, EachSitesNextSaveDialogComesToItsOwnFolderKeepingTheName) {
    const auto start = work / "Start";
    const auto alphaFolder = work / "Alpha · été";
    const auto betaFolder = work / "Beta notes saved";
    for (const auto& folder : {start, alphaFolder, betaFolder})
        fs::create_directories(folder);
    bookmark({alphaFolder, betaFolder});
    ASSERT_TRUE(startProgram());
    launchFirefox("firefox-profile", start, {alpha.url});
    ASSERT_NE(frontPage(alpha.title), 0);

    // A Save from each site, each into a folder of its own chosen by hand: two rules,
    // each keyed by its site.
    const auto alphaName = saveByHand(alphaFolder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(learned("127.0.0.1", alphaFolder)) << rulesText();
    ASSERT_TRUE(follow(alpha.title, beta));
    const auto betaName = saveByHand(betaFolder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(learned("localhost", betaFolder)) << rulesText();
    // Nothing is kept for the portal's process, whose dialog it was.
    for (const auto& rule : storedRules())
        EXPECT_EQ(rule.scope.find("portal"), std::string::npos) << rulesText();

    // Firefox opens each next Save dialog where the last Save went, the other site's
    // folder; the program brings it to the site's own.
    ASSERT_TRUE(follow(beta.title, alpha));
    const auto alphaDialog = expectArrival(alphaFolder, alphaName);
    ASSERT_NE(alphaDialog, 0);
    ASSERT_FALSE(HasFailure());
    // Saved there under another name, so the next dialog opens here.
    const auto field = findIn(alphaDialog, "text");
    ASSERT_TRUE(field != 0 && bus.setTextContents(field, "Second " + alphaName));
    save(alphaDialog, alphaFolder / ("Second " + alphaName));

    ASSERT_TRUE(follow(alpha.title, beta));
    const auto betaDialog = expectArrival(betaFolder, betaName);
    ASSERT_NE(betaDialog, 0);
    const auto cancel = findIn(betaDialog, "push button", "Cancel");
    ASSERT_NE(cancel, 0);
    click(cancel);
}

TEST_P(ProgramFirefox, APrivateWindowLearnsNothing) {
    const auto start = work / "Start";
    const auto privateFolder = work / "Private";
    const auto normalFolder = work / "Normal";
    for (const auto& folder : {start, privateFolder, normalFolder})
        fs::create_directories(folder);
    bookmark({privateFolder, normalFolder});
    ASSERT_TRUE(startProgram());
    launchFirefox("private-profile", start, {"-private-window", alpha.url});
    ASSERT_NE(frontPage(alpha.title), 0);
    saveByHand(privateFolder);
    ASSERT_FALSE(HasFailure());

    // The same site's Save in a normal window is learned; what the store holds then is
    // all it ever got, the private Save's included.
    launchFirefox("normal-profile", start, {alpha.url});
    ASSERT_NE(frontPage(alpha.title), 0);
    saveByHand(normalFolder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(learned("127.0.0.1", normalFolder)) << rulesText();
    for (const auto& rule : storedRules())
        EXPECT_NE(rule.folderPath, privateFolder.string()) << rulesText();
}

INSTANTIATE_TEST_SUITE_P(Choosers, ProgramFirefox,
                         ::testing::Values(Chooser::firefox, Chooser::portal), describe);

}  // namespace
}  // namespace wayrune::programtest
