#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Controller/HUDWindows.hpp"

namespace wayrune {

class HUDMenuTriggerButton;

// Draws a row description: one widget per element, found again by the element's
// identifier at the next render, so an element that stays keeps its widget and its
// hover. Elements that left the row are removed. The row is centred when the bar is
// wider than the row asks.
class FloatingHUDRowView final : public QWidget {
    Q_OBJECT
public:
    FloatingHUDRowView(QWidget* parent, HUDMainBarEvents& events);

    void render(const std::optional<HUDRowDescription>& row, const HUDRowLayout& layout);

    // The widget of an element by identifier, or null.
    QWidget* element(const std::string& id) const;
    std::size_t elementCount() const { return elements_.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class View>
    View* reuse(const std::string& id, std::map<std::string, QPointer<QWidget>>& previous);
    void place();

    HUDMainBarEvents& events_;
    std::map<std::string, QPointer<QWidget>> elements_;
    HUDRowLayout layout_;
};

}  // namespace wayrune
