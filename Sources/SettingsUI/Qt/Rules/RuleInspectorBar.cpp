#include "SettingsUI/Qt/Rules/RuleInspectorBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Rules/ElidedLabel.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

RuleInspectorBar::RuleInspectorBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(12);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    QFont titleFont = RulesTheme::caption(font());
    titleFont.setWeight(QtTheme::shownWeight(QFont::DemiBold));
    title_->setFont(titleFont);
    line->addWidget(title_);
    auto* separator = new QLabel(QStringLiteral("·"), this);
    separator->setTextFormat(Qt::PlainText);
    separator->setForegroundRole(QPalette::PlaceholderText);
    line->addWidget(separator);
    storageKey_ = new ElidedLabel(this);
    QFont keyFont = RulesTheme::captionMonospaced(font());
    keyFont.setPointSizeF(RulesTheme::caption2(font()).pointSizeF());
    storageKey_->setFont(keyFont);
    storageKey_->setForegroundRole(QPalette::PlaceholderText);
    line->addWidget(storageKey_, 1);
    text->addLayout(line);
    path_ = new ElidedLabel(this);
    path_->setFont(RulesTheme::captionMonospaced(font()));
    path_->setForegroundRole(QPalette::PlaceholderText);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(path_);
    row->addLayout(text, 1);
    row->addSpacing(12);

    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    row->addLayout(buttons_);
}

void RuleInspectorBar::display(const RuleInspectorDescription& description) {
    title_->setText(QtTheme::toQString(description.title));
    storageKey_->setFullText(QtTheme::toQString(description.storageKey));
    path_->setFullText(QtTheme::toQString(description.folderPath));
    for (auto& [action, button] : shownButtons_) {
        buttons_->removeWidget(button);
        button->deleteLater();
    }
    shownButtons_.clear();
    for (const RuleInspectorButton& entry : description.buttons) {
        auto* button =
            new QPushButton(symbolIcon(entry.symbolName), QtTheme::buttonText(entry.label), this);
        button->setFont(RulesTheme::caption(font()));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const RuleInspectorAction action = entry.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { Q_EMIT actionTriggered(action); });
        buttons_->addWidget(button);
        shownButtons_.emplace_back(action, button);
    }
}

QPushButton* RuleInspectorBar::button(RuleInspectorAction action) const {
    for (const auto& [shown, button] : shownButtons_) {
        if (shown == action) {
            return button;
        }
    }
    return nullptr;
}

void RuleInspectorBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), RulesTheme::withOpacity(palette().color(QPalette::Base), 0.65));
}

}  // namespace wayrune
