#include "WayruneApp/Qt/TrayStatusItem.hpp"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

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

}  // namespace
}  // namespace wayrune::test
