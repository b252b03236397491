// A first run of the program, as a new user meets it: the onboarding, through to its
// demonstration Save dialog, which gets the bar docked beside it; a folder chip of the bar
// moves the dialog there with its suggested name kept.

#include "DesktopWindows.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

const std::string demoTitle = "Wayrune Demo — Save Sample";
const std::string demoName = "Quarterly-Report-Final.pdf";

class ProgramOnboarding : public ProgramFixture {
protected:
    // Clicks the program's shown push button of this name once it is there and enabled.
    bool press(const std::string& name) {
        AtspiNode button = 0;
        const bool found = waitFor(15, [&] {
            button = findInProcess(programPID(), "push button", name);
            return button != 0 && bus.states(button).has(AccessibleState::enabled);
        });
        EXPECT_TRUE(found) << "no enabled button \"" << name << "\"";
        return found && click(button);
    }
};

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(ProgramOnboarding, TheDemonstrationDialogGetsTheBarAndAChipMovesItKeepingTheName) {
    // A new user's home, with the folders a first run offers before it has learned any.
    fs::create_directories(programHome / "Documents");
    onboardingCompleted = false;
    ASSERT_TRUE(startProgram());

    ASSERT_TRUE(press("Get Started"));
    ASSERT_TRUE(press("Continue"));
    ASSERT_TRUE(press("Try Sample Save Dialog…"));
    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(15, [&] { return (dialog = windowTitled(programPID(), demoTitle)) != 0; }))
        << "no demonstration dialog";
    // The frame the window manager draws around it, title bar included.
    const auto frame = frameAround(programPID(), dialog);
    ASSERT_TRUE(frame);

    // The bar, docked beside that frame once it has settled there, offers the folders of a
    // first run.
    AtspiNode chip = 0;
    ScreenRect chipRect;
    const auto docked = [&] {
        chip = findInProcess(programPID(), "filler", "Documents");
        const auto extents = chip ? bus.extents(chip) : std::nullopt;
        if (!extents)
            return false;
        chipRect = {static_cast<int>(extents->x), static_cast<int>(extents->y),
                    static_cast<int>(extents->width), static_cast<int>(extents->height)};
        const int gapAbove = frame->y - (chipRect.y + chipRect.height);
        const int gapBelow = chipRect.y - (frame->y + frame->height);
        return !overlaps(chipRect, *frame) &&
               ((gapAbove >= 0 && gapAbove <= 40) || (gapBelow >= 0 && gapBelow <= 40)) &&
               chipRect.x >= frame->x && chipRect.x + chipRect.width <= frame->x + frame->width;
    };
    ASSERT_TRUE(waitFor(15, docked))
        << (chip ? "" : "no bar with a Documents chip; ") << "chip at " << chipRect.x << ","
        << chipRect.y << " " << chipRect.width << "x" << chipRect.height << ", frame at "
        << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;

    ASSERT_TRUE(click(chip));
    const auto box = [&] { return findIn(dialog, "combo box"); };
    const auto field = [&] { return findIn(dialog, "text", "File name:"); };
    EXPECT_TRUE(waitFor(10,
                        [&] {
                            const auto shown = box();
                            const auto name = field();
                            const auto text = name ? bus.text(name) : std::nullopt;
                            return shown &&
                                   bus.name(shown) == (programHome / "Documents").string() &&
                                   text && text->text == demoName;
                        }))
        << "shown: " << (box() ? bus.name(box()) : "-")
        << ", name: " << (field() && bus.text(field()) ? bus.text(field())->text : "-");
}

}  // namespace
}  // namespace wayrune::programtest
