#include "SettingsUI/Qt/Rules/RulePromotionSheet.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Rules/ElidedLabel.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Rules/SheetButtons.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

namespace {

QLabel* plainLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QtTheme::toQString(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

RulePromotionSheet::RulePromotionSheet(const RulesPageTexts::PromotionSheet& texts,
                                       const QString& prefix, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QtTheme::toQString(texts.title));
    setFixedWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    QLabel* title = plainLabel(texts.title, this);
    QFont headline = font();
    headline.setWeight(QtTheme::shownWeight(QFont::DemiBold));
    title->setFont(headline);
    layout->addWidget(title);

    QLabel* explanation = plainLabel(texts.explanation, this);
    explanation->setWordWrap(true);
    explanation->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(explanation);

    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    QLabel* fieldLabel = plainLabel(texts.fieldLabel, this);
    fieldLabel->setFont(RulesTheme::caption(font()));
    fieldLabel->setForegroundRole(QPalette::PlaceholderText);
    field->addWidget(fieldLabel);
    prefixField_ = new QLineEdit(prefix, this);
    prefixField_->setPlaceholderText(QtTheme::toQString(texts.placeholder));
    prefixField_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(prefixField_, &QLineEdit::textEdited, this, &RulePromotionSheet::prefixEdited);
    field->addWidget(prefixField_);
    layout->addLayout(field);

    auto* folder = new ElidedLabel(this);
    folder->setFullText(QtTheme::toQString(texts.folderLine));
    folder->setFont(RulesTheme::caption(font()));
    folder->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(folder);

    addSheetButtons(*this, *layout, texts.cancel, texts.promote);
}

}  // namespace wayrune
