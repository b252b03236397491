#pragma once

#include <QPointer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

#include "FloatingHUD/Content/HUDMenuEntry.hpp"
#include "FloatingHUD/Content/HUDMenuModel.hpp"
#include "FloatingHUD/Content/HUDRowDescription.hpp"

class QMenu;

namespace wayrune {

// A symbol button of the bar that pops up a menu. The entries come from the provider at
// each click, and the menu is made fresh each time, just under the button; a chosen item
// runs its action through the tag of the menu built last. The look changes only when the
// symbol, title or tooltip change; the provider is replaced on every configuration.
class HUDMenuTriggerButton final : public QToolButton {
    Q_OBJECT
public:
    using ItemsProvider = std::function<std::vector<HUDMenuEntry>()>;

    explicit HUDMenuTriggerButton(QWidget* parent);

    void configure(const HUDMenuButtonDescription& description, ItemsProvider itemsProvider);
    void setExactFrame(const QRectF& frame);

    // Builds and pops up the menu; returns it (null when the provider gave nothing).
    QMenu* handleClick();
    const HUDMenuModel& menuModel() const { return menuModel_; }
    bool isHovered() const { return isHovered_; }
    int configurationCount() const { return configurationCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ItemsProvider itemsProvider_;
    HUDMenuModel menuModel_;
    bool isHovered_ = false;
    std::optional<HUDMenuButtonDescription> last_;
    QRectF exactFrame_;
    int configurationCount_ = 0;
};

}  // namespace wayrune
