#pragma once

#include <QDialog>

#include <map>

#include "SettingsUI/Rules/RulesPageTexts.hpp"

class QRadioButton;
class QWidget;

namespace wayrune {

// The sheet that chooses how an imported backup meets the existing rules. "Choose JSON
// File…" (Return) accepts, Cancel (Escape) or closing rejects; the page model keeps the
// chosen strategy either way.
class RuleImportSheet final : public QDialog {
    Q_OBJECT

public:
    RuleImportSheet(const RulesPageTexts::ImportSheet& texts, ImportStrategy selected,
                    QWidget* parent);

    QRadioButton* option(ImportStrategy strategy) const { return options_.at(strategy); }
    // Shows the replace-all warning exactly while that strategy is chosen.
    void showStrategy(ImportStrategy strategy);
    bool isWarningShown() const;

Q_SIGNALS:
    void strategyChosen(wayrune::ImportStrategy strategy);

private:
    std::map<ImportStrategy, QRadioButton*> options_;
    QWidget* warning_ = nullptr;
};

}  // namespace wayrune
