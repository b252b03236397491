#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDButtons.hpp"
#include "FloatingHUD/Qt/HUDMenuTriggerButton.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"
#include "QtFloatingHUDFixture.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

TEST_F(QtFloatingHUDTest, WindowsFloatWithoutTakingFocusAndThePreviewLetsClicksThrough) {
    show(state);
    for (QWidget* panel :
         {static_cast<QWidget*>(&main().panel()), static_cast<QWidget*>(&preview().panel())}) {
        const auto flags = panel->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::Tool));
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(panel->testAttribute(Qt::WA_AlwaysShowToolTips));
    }
    EXPECT_TRUE(preview().panel().windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(main().panel().windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(main().panel().isVisible());
    EXPECT_EQ(main().panel().focusPolicy(), Qt::NoFocus);
}

TEST_F(QtFloatingHUDTest, ScreenSpaceIsConvertedOnceBetweenYDownAndYUp) {
    show(state);
    const double reference = HUDScreenSpace::referenceHeight();
    ASSERT_GT(reference, 0);
    const PanelRect frame = main().frame();
    // The bar docks under the dialog: its top is 8 points below the dialog's bottom.
    EXPECT_EQ(frame.y + frame.height, dialog.y - 8);
    EXPECT_EQ(main().panel().geometry().top(), reference - (frame.y + frame.height));
    const PanelRect r{10, 20, 300, 40};
    EXPECT_EQ(HUDScreenSpace::fromQt(HUDScreenSpace::toQt(r)), r);
    QtHUDScreens screens;
    ASSERT_FALSE(screens.visibleFrames().empty());
    EXPECT_EQ(screens.visibleFrames()[0].y, 0);  // the primary's bottom is the y origin
}

TEST_F(QtFloatingHUDTest, AnElementKeepsItsWidgetAndHoverAcrossStatusChanges) {
    show(state);
    auto* chip = qobject_cast<FolderChipButton*>(main().row().element("recent:/Users/me/Projects"));
    ASSERT_NE(chip, nullptr);
    chip->setHovering(true);
    EXPECT_TRUE(preview().panel().isVisible());
    EXPECT_EQ(preview().view().preview()->pathText, "~/Projects");

    auto updated = state;
    updated.statusMessage = "Jumped to Projects";
    hud.controller().update(updated);
    settle();
    EXPECT_EQ(main().row().element("recent:/Users/me/Projects"), chip);
    EXPECT_TRUE(chip->isHovering());
    EXPECT_EQ(preview().view().preview()->pathText, "~/Projects");

    // A chip that leaves the row goes, and its hover with it.
    updated.recentFolders.erase(updated.recentFolders.begin());
    hud.controller().update(updated);
    settle();
    EXPECT_EQ(main().row().element("recent:/Users/me/Projects"), nullptr);
    loop.advance(0.05);
    EXPECT_EQ(preview().view().preview()->pathText, "Jumped to Projects");
}

// The chips drawn, left to right, by their folder's path.
std::vector<std::string> visibleChips(FloatingHUDRowView& row) {
    std::vector<std::pair<int, std::string>> chips;
    for (auto* chip : row.findChildren<FolderChipButton*>()) {
        if (chip->isVisible()) {
            chips.emplace_back(chip->geometry().x(), chip->chip().folder.path);
        }
    }
    std::sort(chips.begin(), chips.end());
    std::vector<std::string> paths;
    for (auto& [x, path] : chips) {
        paths.push_back(std::move(path));
    }
    return paths;
}

TEST_F(QtFloatingHUDTest, AFolderListedTwiceGetsTwoPlacedChipsAndLeavesNoneBehind) {
    state.recentFolders = {folder("/Users/me/Projects"), folder("/Users/me/Projects"),
                           folder("/Users/me/Desktop")};
    // A suggestion carries no undo pill, so all three chips fit the test's 800-point screen.
    state.decision = TriggerDecision::suggestOnly;
    show(state);
    EXPECT_EQ(visibleChips(main().row()),
              (std::vector<std::string>{"/Users/me/Projects", "/Users/me/Projects",
                                        "/Users/me/Desktop"}));
    const QWidget* context = main().row().element("context");
    ASSERT_NE(context, nullptr);
    for (auto* chip : main().row().findChildren<FolderChipButton*>()) {
        EXPECT_GT(chip->geometry().left(), context->geometry().right()) << "drawn over the label";
    }

    state.recentFolders = {folder("/Users/me/Desktop")};
    hud.controller().update(state);
    settle();
    EXPECT_EQ(visibleChips(main().row()), (std::vector<std::string>{"/Users/me/Desktop"}));
}

TEST_F(QtFloatingHUDTest, ClicksOnChipsAndButtonsRaiseActionsUnavailableOnesDoNot) {
    show(state);
    QWidget* chip = main().row().element("recent:/Users/me/Projects");
    QWidget* gone = main().row().element("recent:/Users/me/Gone");
    QWidget* hide = main().row().element("hide");
    ASSERT_TRUE(chip && gone && hide);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    QTest::mouseClick(gone, Qt::LeftButton, {}, gone->rect().center());
    QTest::mouseClick(hide, Qt::LeftButton, {}, hide->rect().center());
    EXPECT_EQ(actions, (std::vector<HUDAction>{
                           HUDAction::jump(state.panelID, "/Users/me/Projects", Source::recent),
                           HUDAction::dismiss(state.panelID)}));
}

TEST_F(QtFloatingHUDTest, MenusAreBuiltFreshPerClickWithTagsAndPlainText) {
    const std::string name = "R&D <b>x</b>";
    state.favorites = {FavoriteFolder(SequentialUuidGenerator::uuidNumber(1), "/Users/me/Projects",
                                      name, 0, 0, probe)};
    show(state);
    auto* favorites = qobject_cast<HUDMenuTriggerButton*>(main().row().element("menu:favorites"));
    ASSERT_NE(favorites, nullptr);
    QMenu* menu = favorites->handleClick();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* item = menu->actions()[0];
    EXPECT_EQ(item->text(), QStringLiteral("R&&D <b>x</b>"));
    EXPECT_EQ(item->toolTip(), HUDQtStyle::plainToolTip(QStringLiteral("~/Projects")));
    item->trigger();
    EXPECT_EQ(actions.back(),
              HUDAction::jump(state.panelID, "/Users/me/Projects", Source::favorite));
    menu->close();

    auto* rules = qobject_cast<HUDMenuTriggerButton*>(main().row().element("menu:ruleActions"));
    QMenu* ruleMenu = rules->handleClick();
    ASSERT_NE(ruleMenu, nullptr);
    EXPECT_EQ(ruleMenu->actions().size(), 7);  // five items, two separators
    EXPECT_TRUE(ruleMenu->actions()[2]->isSeparator());
    EXPECT_EQ(rules->menuModel().rows().back().tag, 5);
    EXPECT_TRUE(rules->menuModel().select(5));
    EXPECT_EQ(actions.back(), HUDAction::openSettings());
    ruleMenu->close();

    // A new render hands the button a new provider without touching its look.
    const int configured = rules->configurationCount();
    state.contextKey.reset();
    hud.controller().update(state);
    settle();
    EXPECT_EQ(main().row().element("menu:ruleActions"), rules);
    EXPECT_EQ(rules->configurationCount(), configured);
    ruleMenu = rules->handleClick();
    EXPECT_FALSE(ruleMenu->actions()[0]->isEnabled());  // no key: nothing to pin
    ruleMenu->close();

    // Outside text in a tooltip stays text.
    EXPECT_EQ(HUDQtStyle::plainToolTip(QString::fromStdString(name)),
              QStringLiteral("<p style='white-space:pre'>R&amp;D &lt;b&gt;x&lt;/b&gt;</p>"));
    EXPECT_EQ(HUDQtStyle::plainMenuText(QStringLiteral("a\tb&c")), QStringLiteral("a b&&c"));
}

// Whether any pixel of the menu's item is clearly red.
bool drawsRed(QMenu& menu, QAction* item) {
    const QImage image = menu.grab(menu.actionGeometry(item)).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(QtFloatingHUDTest, TheIgnoreItemIsRedOnlyWhileItCanBeChosen) {
    for (const bool hasKey : {true, false}) {
        if (!hasKey) {
            state.contextKey.reset();
        }
        show(state);
        auto* rules = qobject_cast<HUDMenuTriggerButton*>(main().row().element("menu:ruleActions"));
        ASSERT_NE(rules, nullptr);
        QMenu* menu = rules->handleClick();
        ASSERT_NE(menu, nullptr);
        QApplication::processEvents();
        // Menu actions follow the model's rows one for one; "Ignore" is the destructive one.
        const auto& rows = rules->menuModel().rows();
        const auto ignore = std::find_if(rows.begin(), rows.end(),
                                         [](const auto& row) { return row.isDestructive; });
        ASSERT_NE(ignore, rows.end());
        QAction* item = menu->actions().at(static_cast<qsizetype>(ignore - rows.begin()));
        EXPECT_EQ(item->isEnabled(), hasKey);
        EXPECT_EQ(drawsRed(*menu, item), hasKey) << (hasKey ? "enabled" : "disabled");
        menu->close();
    }
}

TEST_F(QtFloatingHUDTest, LocalShortcutJumpsAndIsConsumedOnlyWhenItJumped) {
    show(state);
    QWidget own;
    own.show();
    QApplication::processEvents();
    QTest::keyClick(own.windowHandle(), Qt::Key_1, Qt::AltModifier | Qt::MetaModifier);
    QTest::keyClick(own.windowHandle(), Qt::Key_3, Qt::AltModifier | Qt::MetaModifier);  // gone
    QTest::keyClick(own.windowHandle(), Qt::Key_1, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(actions, (std::vector<HUDAction>{
                           HUDAction::jump(state.panelID, "/Users/me/Projects", Source::recent)}));
    // The offscreen platform has no global key monitor; the seam says so.
    EXPECT_FALSE(hud.keys().hasGlobalMonitor());
    EXPECT_EQ(hud.keys().addGlobalKeyDownMonitor([](const HUDKeyEvent&) {}), nullptr);
}

TEST(QtHUDKeyMapping, DigitsGetTheSameKeyCodesOnEveryPlatform) {
    const QKeyEvent main(QEvent::KeyPress, Qt::Key_2, Qt::AltModifier | Qt::MetaModifier, "2");
    EXPECT_EQ(hudKeyEvent(main).keyCode, 19);
    EXPECT_EQ(hudKeyEvent(main).charactersIgnoringModifiers, "2");
    EXPECT_TRUE(hudKeyEvent(main).modifiers.option && hudKeyEvent(main).modifiers.command);
    const QKeyEvent pad(QEvent::KeyPress, Qt::Key_2,
                        Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier, "2");
    EXPECT_EQ(hudKeyEvent(pad).keyCode, 84);
    EXPECT_TRUE(hudKeyEvent(pad).modifiers.numericPad);

    // X11: Mod1 and Mod4 with Caps Lock on, key symbol "3".
    const X11DigitKeys digitKeys{10, 11, 12};
    const auto x11 = hudKeyEventFromX11(12, 0x33, 8 | 64 | 2, digitKeys);
    EXPECT_EQ(x11.keyCode, 20);
    EXPECT_TRUE(x11.modifiers.capsLock);
    EXPECT_TRUE(x11.modifiers.option && x11.modifiers.command && !x11.modifiers.shift);
}

TEST(QtHUDKeyMapping, DigitKeysAreKnownByTheirPlaceOnEveryLayout) {
    const X11DigitKeys digitKeys{10, 11, 12};
    struct Case {
        unsigned int keycode;
        unsigned long keysym;  // at the first level
        int keyCode;
    };
    for (const auto& c : {Case{10, 0x26, 18},     // French: "&" on the key of 1
                          Case{11, 0xe9, 19},     // "é" on the key of 2
                          Case{12, 0x22, 20},     // '"' on the key of 3
                          Case{11, 0x32, 19},     // US: "2"
                          Case{89, 0xffb3, 85},   // the keypad's 3
                          Case{38, 0x61, -1}}) {  // "a"
        EXPECT_EQ(hudKeyEventFromX11(c.keycode, c.keysym, 8 | 64, digitKeys).keyCode, c.keyCode)
            << c.keycode;
    }
    // Our own windows on a French layout: Qt reports the key as "&", the place is the 1's.
    const QKeyEvent ampersand(QEvent::KeyPress, Qt::Key_Ampersand,
                              Qt::AltModifier | Qt::MetaModifier, 10, 0, 0, "&");
    EXPECT_EQ(hudKeyEvent(ampersand, digitKeys).keyCode, 18);
    EXPECT_EQ(hudKeyEvent(ampersand).keyCode, -1);  // no places known: not a digit
}

TEST(SymbolIconLoader, EveryCatalogueSymbolDrawsSomething) {
    for (const auto& entry : SymbolCatalog::entries()) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            SymbolIconLoader::paint(painter, QRectF(0, 0, 32, 32), entry.symbolName, 24, Qt::red);
        }
        bool drawn = false;
        for (int y = 0; y < 32 && !drawn; ++y) {
            for (int x = 0; x < 32 && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) > 0;
            }
        }
        EXPECT_TRUE(drawn) << entry.symbolName;
        EXPECT_TRUE(SymbolIconLoader::hasThemeIcon(entry.symbolName)) << entry.themeIconName;
    }
}

TEST(SymbolIconLoader, ThemeIconsAreCopiedPixelForPixelAtScaleOne) {
    // The bar's symbols at their size, at a position between pixels as row layouts give.
    const double side = HUDMetrics::symbolSide;
    for (const char* symbol : {"folder.fill", "xmark", "bolt.fill", "globe"}) {
        ASSERT_TRUE(SymbolIconLoader::hasThemeIcon(symbol)) << symbol;
        QPixmap expected = SymbolIconLoader::themeIcon(symbol).pixmap(QSize(16, 16), 1.0);
        ASSERT_EQ(expected.size(), QSize(16, 16)) << symbol << ": the theme has a 16 px icon";
        {
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(expected.rect(), Qt::red);
        }
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.translate(0.4, 0);  // a widget's exact frame, between pixels
            SymbolIconLoader::paint(painter, QRectF(10.3, 7.6, side, side), symbol, side, Qt::red);
        }
        const QImage reference =
            expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.copy(11, 8, 16, 16), reference) << symbol << " was resampled";
    }
}

TEST(HUDQtStyle, TheLookFollowsThePalettesWindowColour) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    EXPECT_FALSE(HUDQtStyle::isDark(light));
    EXPECT_TRUE(HUDQtStyle::isDark(dark));
    const QColor border = HUDQtStyle::color({HUDColorRole::white, 0.16}, dark);
    EXPECT_EQ(border.red(), 255);
    EXPECT_NEAR(border.alphaF(), 0.16, 0.01);
}

}  // namespace
}  // namespace wayrune
