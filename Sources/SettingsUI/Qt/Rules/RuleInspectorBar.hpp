#pragma once

#include <QWidget>

#include "SettingsUI/Rules/RuleInspectorDescription.hpp"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace wayrune {

class ElidedLabel;

// The bar under the list for the selected rule: title, storage key and full folder path,
// and the Copy Path, Reveal in Finder and Pin buttons. It shows a description and reports
// which button was pressed.
class RuleInspectorBar final : public QWidget {
    Q_OBJECT

public:
    explicit RuleInspectorBar(QWidget* parent = nullptr);

    void display(const RuleInspectorDescription& description);
    // The button of that action, or null while it is not shown.
    QPushButton* button(RuleInspectorAction action) const;
    const ElidedLabel* storageKeyLabel() const { return storageKey_; }
    const ElidedLabel* pathLabel() const { return path_; }

Q_SIGNALS:
    void actionTriggered(wayrune::RuleInspectorAction action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_ = nullptr;
    ElidedLabel* storageKey_ = nullptr;
    ElidedLabel* path_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    std::vector<std::pair<RuleInspectorAction, QPushButton*>> shownButtons_;
};

}  // namespace wayrune
