#pragma once

#include <vector>

#include <QScrollArea>

#include "SettingsUI/Pages/Overview/OverviewPermissionsModel.hpp"
#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QPushButton;

namespace wayrune {

class SettingsStore;

// The overview and permissions page. It redraws from its model whenever the store
// publishes a change; its buttons hand every click to the model.
class OverviewPermissionsView final : public QScrollArea {
    Q_OBJECT

public:
    explicit OverviewPermissionsView(SettingsStore& store, QWidget* parent = nullptr);

    QPushButton* refreshButton() const { return refreshButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* permissionRow(const PermissionRowContent& row, QWidget* parent);

    OverviewPermissionsModel model_;
    QPushButton* refreshButton_ = nullptr;
    DeferredRedraw redraw_{*this, [this] {
            rebuild();
    }};
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
