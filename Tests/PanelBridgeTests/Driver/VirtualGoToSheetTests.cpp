#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "PanelBridge/Driver/VirtualGoToSheet.hpp"
#include "PanelBridge/Input/KeyCodes.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

// The recorded dialogs show this folder; the jumps go one folder up.
const std::string recordedFolder = "/tmp/wayrune-run/home/w/x";
const std::string target = "/tmp/wayrune-run/home/w";

constexpr auto goToFolder = KeyFlag::command | KeyFlag::shift;
const AXNodeRef field = AXNodeRef::element(AXElementBox{VirtualGoToSheet::fieldBox});
const AXNodeRef goButton = AXNodeRef::element(AXElementBox{VirtualGoToSheet::goButtonBox});

struct SheetFixture : ::testing::Test {
    VirtualClock clock{1'800'000'000};
    VirtualLoop loop{clock};
    FakeAtspiSource* bus = nullptr;
    std::unique_ptr<SystemPanelAXDriver> driver;
    AtspiNode app = 0;
    AtspiNode window = 0;
    const std::int32_t pid = static_cast<std::int32_t>(getpid());

    void SetUp() override {
        std::error_code error;
        fs::create_directories(recordedFolder, error);
    }

    void load(const std::string& name, const std::string& applicationName = "") {
        auto tree =
            FakeAtspiSource::readTree(std::string(WAYRUNE_RECORDED_TREES) + "/" + name + ".json");
        tree["pid"] = pid;
        if (!applicationName.empty())
            tree["name"] = applicationName;
        auto source = std::make_unique<FakeAtspiSource>();
        bus = source.get();
        app = bus->addApplication(tree);
        window = bus->childAt(app, 0);
        SystemPanelAXDriver::Options options;
        options.preferencesFolder = (fs::temp_directory_path() / "wayrune-no-preferences").string();
        options.selfPID = 1;
        options.trusted = [] { return true; };
        options.pumpEvents = false;
        driver = std::make_unique<SystemPanelAXDriver>(loop, std::move(source), nullptr, options);
    }

    bool openSheet() { return driver->postKeyEvents(KeyCode::g, goToFolder); }
    std::vector<AXNodeRef> sheets() {
        return driver->elements(AXNodeRef::element(AXElementBox{window}), "AXSheets");
    }
    std::string fieldText() {
        const auto text = driver->readText(field);
        return text ? text->value : "<none>";
    }
    void type(std::string_view text) {
        ASSERT_TRUE(driver->postUnicodeEvents(unicode::toUTF16(text)));
    }
};

TEST_F(SheetFixture, OpensOnTheShortcutAsASheetOfTheDialogWithTheFocusedField) {
    load("zenity-save");
    std::vector<AXObservedEvent> seen;
    driver->setHandler([&](const AXObservedEvent& event) { seen.push_back(event); });
    ASSERT_TRUE(driver->observe(pid));

    ASSERT_TRUE(openSheet());
    const auto found = sheets();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(driver->attributes(found.front()).role, "AXSheet");
    EXPECT_EQ(driver->parent(found.front()), AXNodeRef::element(AXElementBox{window}));
    const auto children = driver->elements(found.front(), "AXChildren");
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(driver->attributes(children[0]).value, "Go to the folder:");
    EXPECT_EQ(driver->attributes(children[1]).role, "AXTextField");
    EXPECT_TRUE(driver->attributes(children[1]).focused);
    EXPECT_EQ(driver->attributes(children[2]).title, "Go");
    // It is among the dialog's children too, and holds the keyboard focus.
    const auto all = driver->elements(AXNodeRef::element(AXElementBox{window}), "AXChildren");
    EXPECT_EQ(all.back(), found.front());
    EXPECT_EQ(driver->focusedElement(pid), field);
    EXPECT_EQ(driver->processOf(AXElementBox{VirtualGoToSheet::fieldBox}), pid);

    loop.runUntilIdle();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().notification, "AXSheetCreated");
    EXPECT_TRUE(bus->performed.empty());
}

TEST_F(SheetFixture, EditsItsOwnFieldAndEscapeNeverReachesTheDialog) {
    load("zenity-save");
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(driver->setValue(field, "/tm"));
    type("p/\xF0\x9F\x98\x80");
    EXPECT_EQ(fieldText(), "/tmp/\xF0\x9F\x98\x80");
    // Delete takes the whole character, both UTF-16 halves.
    ASSERT_TRUE(driver->postKeyEvents(KeyCode::deleteKey, 0));
    EXPECT_EQ(fieldText(), "/tmp/");
    ASSERT_TRUE(driver->postKeyEvents(KeyCode::a, KeyFlag::command));
    EXPECT_EQ(driver->readText(field)->selectionLength, 5);
    type("/srv");  // replaces the selection
    EXPECT_EQ(fieldText(), "/srv");
    ASSERT_TRUE(driver->postKeyEvents(KeyCode::a, KeyFlag::command));
    ASSERT_TRUE(driver->postKeyEvents(KeyCode::deleteKey, 0));
    EXPECT_EQ(fieldText(), "");

    ASSERT_TRUE(driver->postKeyEvents(KeyCode::escape, 0));
    EXPECT_TRUE(sheets().empty());
    EXPECT_TRUE(driver->attributes(field).role.empty());
    EXPECT_NE(driver->focusedElement(pid), field);
    // Nothing was pressed or written in the dialog: Escape there would have cancelled it.
    EXPECT_TRUE(bus->performed.empty());
}

TEST_F(SheetFixture, GoRunsTheToolkitsNavigatorAndRemovesTheSheet) {
    struct Case {
        const char* tree;
        bool pressGo;  // else Return
    };
    for (const auto& [tree, pressGo] : {Case{"zenity-save", true}, Case{"qt-save", false}}) {
        SCOPED_TRACE(tree);
        load(tree);
        // GTK takes the folder the name field sends it to and empties the field.
        bus->onAction = [this](AtspiNode node, std::string_view action) {
            if (action == "activate")
                bus->setTextValue(node, "");
        };
        ASSERT_TRUE(openSheet());
        type(target);
        if (pressGo)
            EXPECT_TRUE(driver->press(goButton));
        else
            EXPECT_TRUE(driver->postKeyEvents(KeyCode::returnKey, 0));
        EXPECT_TRUE(sheets().empty());
        EXPECT_TRUE(driver->attributes(field).role.empty());
        const auto* dialog = driver->tree()->dialogOf(window);
        ASSERT_TRUE(dialog);
        const auto name = std::to_string(dialog->nameField);
        // The folder with a trailing slash into the name field: GTK activates the field,
        // Qt is sent there by its accept button.
        const auto confirm = dialog->toolkit == DialogToolkit::gtk3
                                 ? "activate #" + name
                                 : "Press #" + std::to_string(dialog->okButton);
        EXPECT_EQ(bus->performed,
                  (std::vector<std::string>{"set #" + name + " " + target + "/", confirm}));
    }
}

TEST_F(SheetFixture, GtkOpenUsesTheLocationEntryWithoutATrailingSlash) {
    load("zenity-open");
    // The location entry the chooser's action shows.
    const auto chooser = bus->find("file chooser", "File Chooser Widget");
    const auto entry = bus->find("text");
    ASSERT_NE(entry, 0u);
    for (auto shown = entry; shown && shown != window; shown = bus->parent(shown))
        bus->addState(shown, AccessibleState::showing);
    ASSERT_TRUE(openSheet());
    type(target + "/");
    ASSERT_TRUE(driver->press(goButton));
    EXPECT_EQ(bus->performed,
              (std::vector<std::string>{"show_location #" + std::to_string(chooser),
                                        "set #" + std::to_string(entry) + " " + target,
                                        "activate #" + std::to_string(entry)}));
}

TEST_F(SheetFixture, RefusesDialogsItCannotDriveAndFoldersThatAreGone) {
    // Chromium's own dialog does not navigate: no sheet, nothing pressed.
    load("zenity-save", "chromium");
    EXPECT_FALSE(openSheet());
    EXPECT_TRUE(sheets().empty());
    EXPECT_FALSE(driver->focusedElement(pid) == field);

    // A window that is no file dialog: without its default button, zenity's is not one.
    load("zenity-save");
    bus->removeState(bus->find("push button", "OK"), AccessibleState::isDefault);
    EXPECT_FALSE(openSheet());
    EXPECT_TRUE(sheets().empty());

    load("zenity-save");

    // A folder that vanished is refused before anything is written.
    ASSERT_TRUE(openSheet());
    type("/tmp/wayrune-run/home/w/nothere");
    EXPECT_FALSE(driver->press(goButton));
    EXPECT_TRUE(sheets().empty());
    EXPECT_TRUE(bus->performed.empty());
}

}  // namespace
}  // namespace wayrune
