#pragma once

#include <QObject>

#include <memory>

#include "WayruneApp/Delegate/ShellSeams.hpp"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace wayrune {

// The status item as a tray icon with its menu: the header, the update item (hidden
// until an update is found), pause, settings, permissions, onboarding, About and Quit.
// Titles, icon and tooltip come from the presentation; every title is our own text.
class TrayStatusItem final : public QObject, public StatusItemView {
    Q_OBJECT

public:
    explicit TrayStatusItem(ShellActions actions, QObject* parent = nullptr);
    ~TrayStatusItem() override;

    void apply(const StatusPresentation& presentation) override;

    QSystemTrayIcon& trayIcon() { return *tray_; }
    QMenu& menu() { return *menu_; }
    const StatusPresentation& presentation() const { return presentation_; }

private:
    ShellActions actions_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* tray_ = nullptr;
    QAction* header_ = nullptr;
    QAction* update_ = nullptr;
    QAction* pause_ = nullptr;
    QAction* settings_ = nullptr;
    QAction* permissions_ = nullptr;
    QAction* onboarding_ = nullptr;
    QAction* about_ = nullptr;
    QAction* quit_ = nullptr;
    StatusPresentation presentation_;
};

}  // namespace wayrune
