#include "SettingsUI/Qt/Rules/RuleImportSheet.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Rules/SheetButtons.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

RuleImportSheet::RuleImportSheet(const RulesPageTexts::ImportSheet& texts, ImportStrategy selected,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QtTheme::toQString(texts.title));
    setFixedWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto* title = new QLabel(QtTheme::toQString(texts.title), this);
    title->setTextFormat(Qt::PlainText);
    QFont headline = font();
    headline.setWeight(QtTheme::shownWeight(QFont::DemiBold));
    title->setFont(headline);
    layout->addWidget(title);

    auto* prompt = new QLabel(QtTheme::toQString(texts.prompt), this);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(prompt);

    auto* group = new QButtonGroup(this);
    auto* options = new QVBoxLayout;
    options->setSpacing(6);
    for (const RulesPageTexts::ImportOption& option : texts.options) {
        auto* radio = new QRadioButton(QtTheme::buttonText(option.text), this);
        radio->setAccessibleDescription(QtTheme::toQString(texts.strategyLabel));
        radio->setChecked(option.strategy == selected);
        group->addButton(radio);
        options_[option.strategy] = radio;
        const ImportStrategy strategy = option.strategy;
        connect(radio, &QRadioButton::toggled, this, [this, strategy](bool on) {
            if (on) {
                showStrategy(strategy);
                Q_EMIT strategyChosen(strategy);
            }
        });
        options->addWidget(radio);
    }
    layout->addLayout(options);

    warning_ = new QWidget(this);
    auto* warningRow = new QHBoxLayout(warning_);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(6);
    const QColor orange = RulesTheme::color(ThemeColor::orange, palette());
    auto* symbol = new QLabel(warning_);
    symbol->setPixmap(
        symbolPixmap("exclamationmark.triangle.fill", 14, orange, devicePixelRatioF()));
    warningRow->addWidget(symbol);
    auto* warningText = new QLabel(QtTheme::toQString(texts.replaceAllWarning), warning_);
    warningText->setTextFormat(Qt::PlainText);
    warningText->setWordWrap(true);
    warningText->setFont(RulesTheme::caption(font()));
    QPalette warningPalette = warningText->palette();
    warningPalette.setColor(QPalette::WindowText, orange);
    warningText->setPalette(warningPalette);
    warningRow->addWidget(warningText, 1);
    layout->addWidget(warning_);

    addSheetButtons(*this, *layout, texts.cancel, texts.chooseFile);

    showStrategy(selected);
}

void RuleImportSheet::showStrategy(ImportStrategy strategy) {
    warning_->setVisible(strategy == ImportStrategy::replaceAll);
}

bool RuleImportSheet::isWarningShown() const {
    return !warning_->isHidden();
}

}  // namespace wayrune
