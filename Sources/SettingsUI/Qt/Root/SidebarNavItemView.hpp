#pragma once

#include <QAbstractButton>

#include "SettingsUI/Root/SettingsRootModel.hpp"

namespace wayrune {

// One sidebar row: the section's symbol and title on a rounded rectangle, filled with the
// accent colour when selected and faintly when hovered. The whole row, its empty part
// included, is the click target.
class SidebarNavItemView final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 8;
    static constexpr int spacing = 10;
    static constexpr int symbolFrame = 20;
    static constexpr int symbolSize = 14;
    static constexpr qreal cornerRadius = 8;
    static constexpr double titlePointSize = 13.5;

    explicit SidebarNavItemView(SidebarNavItem item, QWidget* parent = nullptr);

    void setItem(SidebarNavItem item);
    const SidebarNavItem& item() const { return item_; }
    bool isHovering() const { return isHovering_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SidebarNavItem item_;
    bool isHovering_ = false;
};

}  // namespace wayrune
