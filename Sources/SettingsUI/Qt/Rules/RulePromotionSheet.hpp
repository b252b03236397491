#pragma once

#include <QDialog>

#include "SettingsUI/Rules/RulesPageTexts.hpp"

class QLineEdit;

namespace wayrune {

// The sheet that narrows a website rule to a URL path prefix. It edits the prefix text
// only; Promote (Return) accepts and Cancel (Escape) or closing rejects, and the page
// model decides what follows.
class RulePromotionSheet final : public QDialog {
    Q_OBJECT

public:
    RulePromotionSheet(const RulesPageTexts::PromotionSheet& texts, const QString& prefix,
                       QWidget* parent);

    QLineEdit* prefixField() const { return prefixField_; }

Q_SIGNALS:
    void prefixEdited(const QString& text);

private:
    QLineEdit* prefixField_ = nullptr;
};

}  // namespace wayrune
