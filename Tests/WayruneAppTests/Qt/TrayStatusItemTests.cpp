#include "WayruneApp/Qt/TrayStatusItem.hpp"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <filesystem>

#include <gtest/gtest.h>

#include "QtTestApplication.hpp"
#include "WayruneApp/StatusMenu/StatusPresentation.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune::test {
namespace {

QStringList titles(QMenu& menu) {
    QStringList list;
    for (auto* action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

TEST(TrayStatusItem, MenuFollowsThePresentation) {
    qtApplication();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    int opened = 0;
    int paused = 0;
    ShellActions actions;
    actions.menuWillOpen = [&] { ++opened; };
    actions.togglePause = [&] { ++paused; };
    TrayStatusItem item(actions);

    item.apply(makeStatusPresentation(ServiceFlags{false, false, true}, std::nullopt));
    EXPECT_EQ(titles(item.menu()),
              (QStringList{"Wayrune · Active", "", "-", "Pause Path Memory", "-",
                           "Rules && Settings…", "Permissions && Diagnostics…", "Show Onboarding…",
                           "-", "About Wayrune", "Quit Wayrune"}));
    EXPECT_FALSE(item.menu().actions()[0]->isEnabled());
    EXPECT_FALSE(item.menu().actions()[1]->isVisible());
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Wayrune · Active"));
    EXPECT_FALSE(item.trayIcon().icon().isNull());

    item.apply(makeStatusPresentation(ServiceFlags{true, false, false}, "1.4.0"));
    EXPECT_EQ(item.menu().actions()[3]->text(), QStringLiteral("Resume Path Memory"));
    EXPECT_TRUE(item.menu().actions()[1]->isVisible());
    EXPECT_EQ(item.menu().actions()[1]->text(), QStringLiteral("Update Available: v1.4.0…"));
    EXPECT_TRUE(item.presentation().drawnDisabled);

    Q_EMIT item.menu().aboutToShow();
    EXPECT_EQ(opened, 1);
    item.menu().actions()[3]->trigger();
    EXPECT_EQ(paused, 1);
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

// The largest difference in brightness between the icon drawn on `panel` and the panel.
int contrastOn(const QIcon& icon, const QColor& panel) {
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(panel);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - qGray(panel.rgb())));
    }
    return most;
}

TEST(TrayStatusItem, TheIconReadsOnDarkAndLightPanelsInEveryState) {
    qtApplication();
    TrayStatusItem item({});
    for (const auto flags : {ServiceFlags{false, false, true}, ServiceFlags{true, false, false},
                             ServiceFlags{false, true, false}}) {
        item.apply(makeStatusPresentation(flags, std::nullopt));
        const QIcon icon = item.trayIcon().icon();
        const auto symbol = item.presentation().symbolName;
        EXPECT_GE(contrastOn(icon, QColor(30, 30, 30)), 120) << symbol;
        EXPECT_GE(contrastOn(icon, QColor(235, 235, 235)), 120) << symbol;
    }
}

TEST(TrayStatusItem, ALeftClickOpensTheMenu) {
    qtApplication();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    int clicked = 0;
    ShellActions actions;
    actions.statusItemClicked = [&] { ++clicked; };
    TrayStatusItem item(actions);
    item.apply(makeStatusPresentation(ServiceFlags{false, false, true}, std::nullopt));
    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(item.menu().isVisible());
    std::filesystem::path folder = WAYRUNE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        item.menu().grab().save(QString::fromStdString((folder / "tray-menu-en.png").string())));
    item.menu().hide();
    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(clicked, 1);
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune::test
