#include "WayruneApp/Qt/TrayStatusItem.hpp"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

#include "WayruneApp/Qt/StatusIcons.hpp"

namespace wayrune {

namespace {

// A menu title is parsed for a mnemonic: "&" must be doubled to show as itself.
QString menuTitle(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction* addAction(QMenu& menu, const std::function<void()>& action) {
    auto* item = menu.addAction(QString());
    if (action)
        QObject::connect(item, &QAction::triggered, item, [action] { action(); });
    return item;
}

// Where a menu opened from an icon at `icon` goes: beside the icon on the side away from
// the screen's edge the panel is on, as panels place their own menus, so it covers neither
// the panel nor the icon clicked. A tray that draws the icon itself does not say where it
// is: the pointer stands for it, and the work area (the screen less the panels' strips)
// keeps the menu off the panel.
QPoint menuPosition(const QRect& icon, const QSize& menu) {
    const QRect anchor = icon.isValid() ? icon : QRect(QCursor::pos(), QSize(1, 1));
    const auto* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        return anchor.topLeft();
    const QRect area = screen->geometry();
    const QRect work = screen->availableGeometry();
    int x =
        anchor.center().x() > area.center().x() ? anchor.right() + 1 - menu.width() : anchor.left();
    int y = anchor.center().y() > area.center().y() ? anchor.top() - menu.height()
                                                    : anchor.bottom() + 1;
    x = std::clamp(x, work.left(), std::max(work.left(), work.right() + 1 - menu.width()));
    y = std::clamp(y, work.top(), std::max(work.top(), work.bottom() + 1 - menu.height()));
    return {x, y};
}

}  // namespace

TrayStatusItem::TrayStatusItem(ShellActions actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
    header_ = menu_->addAction(QStringLiteral("Wayrune"));
    header_->setEnabled(false);
    update_ = addAction(*menu_, actions_.openUpdateCard);
    update_->setVisible(false);
    menu_->addSeparator();
    pause_ = addAction(*menu_, actions_.togglePause);
    menu_->addSeparator();
    settings_ = addAction(*menu_, actions_.openSettingsWindow);
    settings_->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    permissions_ = addAction(*menu_, actions_.openPermissionsDiagnostics);
    onboarding_ = addAction(*menu_, actions_.openOnboardingWindow);
    menu_->addSeparator();
    about_ = addAction(*menu_, actions_.showAboutPanel);
    quit_ = addAction(*menu_, actions_.quit);
    quit_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        if (actions_.menuWillOpen)
            actions_.menuWillOpen();
    });

    tray_ = new QSystemTrayIcon(this);
    tray_->setContextMenu(menu_.get());
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // A left click opens the menu, as the right click does; a double click
                // opens the settings window. A tray that does not say where the icon is
                // (one that draws the icon itself) gets the menu at the pointer.
                if (why == QSystemTrayIcon::Trigger) {
                    menu_->popup(menuPosition(tray_->geometry(), menu_->sizeHint()));
                } else if (why == QSystemTrayIcon::DoubleClick && actions_.statusItemClicked) {
                    actions_.statusItemClicked();
                }
            });
    tray_->setIcon(statusIcon("folder.badge.gearshape", false));
    tray_->show();
}

TrayStatusItem::~TrayStatusItem() {
    tray_->hide();
}

void TrayStatusItem::apply(const StatusPresentation& presentation) {
    presentation_ = presentation;
    pause_->setText(menuTitle(presentation.pauseTitle));
    settings_->setText(menuTitle(presentation.settingsTitle));
    permissions_->setText(menuTitle(presentation.permissionsTitle));
    onboarding_->setText(menuTitle(presentation.onboardingTitle));
    about_->setText(menuTitle(presentation.aboutTitle));
    quit_->setText(menuTitle(presentation.quitTitle));
    tray_->setIcon(statusIcon(presentation.symbolName, presentation.drawnDisabled));
    tray_->setToolTip(QString::fromStdString(presentation.statusText));
    header_->setText(menuTitle(presentation.statusText));
    update_->setVisible(presentation.updateTitle.has_value());
    update_->setText(presentation.updateTitle ? menuTitle(*presentation.updateTitle) : QString());
}

}  // namespace wayrune
