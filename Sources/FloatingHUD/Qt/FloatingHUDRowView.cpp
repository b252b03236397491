#include "FloatingHUD/Qt/FloatingHUDRowView.hpp"

#include "FloatingHUD/Qt/HUDButtons.hpp"
#include "FloatingHUD/Qt/HUDElementView.hpp"
#include "FloatingHUD/Qt/HUDMenuTriggerButton.hpp"

namespace wayrune {

FloatingHUDRowView::FloatingHUDRowView(QWidget* parent, HUDMainBarEvents& events)
    : QWidget(parent), events_(events) {
    setAttribute(Qt::WA_TranslucentBackground);
}

template <class View>
View* FloatingHUDRowView::reuse(const std::string& id,
                                std::map<std::string, QPointer<QWidget>>& previous) {
    View* view = nullptr;
    if (const auto it = previous.find(id); it != previous.end()) {
        view = qobject_cast<View*>(it->second.data());
        if (view) {
            previous.erase(it);
        }
    }
    if (!view) {
        if constexpr (std::is_same_v<View, HUDMenuTriggerButton>) {
            view = new View(this);
        } else {
            view = new View(this, events_);
        }
        view->setObjectName(QString::fromStdString(id));
        view->show();
    }
    elements_[id] = view;
    return view;
}

void FloatingHUDRowView::render(const std::optional<HUDRowDescription>& row,
                                const HUDRowLayout& layout) {
    auto previous = std::move(elements_);
    elements_.clear();
    layout_ = layout;
    if (row) {
        reuse<ContextIdentityView>("context", previous)->setIdentity(row->identity);
        for (const auto& frame : layout.frames) {
            if (frame.id.starts_with("separator:")) {
                reuse<HUDSeparatorView>(frame.id, previous);
            }
        }
        for (const auto& pill : row->pills) {
            reuse<HUDActionPillButton>(pill.id, previous)->setPill(pill);
        }
        for (const auto& chip : row->chips) {
            reuse<FolderChipButton>(chip.id, previous)->setChip(chip);
        }
        auto menus = row->quickMenus;
        menus.push_back(row->ruleMenu);
        for (const auto& menu : menus) {
            // Entries come from the controller when the menu opens, from this render's state.
            reuse<HUDMenuTriggerButton>(menu.id, previous)
                ->configure(menu, [this, kind = menu.kind] { return events_.menuEntries(kind); });
        }
        reuse<HUDIconButton>(row->hideButton.id, previous)->setButton(row->hideButton);
    }
    for (auto& [id, widget] : previous) {
        if (widget) {
            // The pointer may be on it: let it report leaving before it goes.
            if (auto* view = qobject_cast<HUDElementView*>(widget.data())) {
                view->setHovering(false);
            }
            widget->hide();
            widget->deleteLater();
        }
    }
    place();
}

void FloatingHUDRowView::place() {
    const double offset = std::max(0.0, (width() - layout_.width) / 2);
    for (const auto& frame : layout_.frames) {
        const auto it = elements_.find(frame.id);
        if (it == elements_.end() || !it->second) {
            continue;
        }
        const QRectF exact(frame.box.x + offset, frame.box.y + (height() - layout_.height) / 2,
                           frame.box.width, frame.box.height);
        if (auto* view = qobject_cast<HUDElementView*>(it->second.data())) {
            view->setExactFrame(exact);
        } else if (auto* button = qobject_cast<HUDMenuTriggerButton*>(it->second.data())) {
            button->setExactFrame(exact);
        }
    }
}

void FloatingHUDRowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

QWidget* FloatingHUDRowView::element(const std::string& id) const {
    const auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : it->second.data();
}

}  // namespace wayrune
