#include "SettingsUI/Qt/Pages/RecognitionConsentDialog.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Pages/Preferences/RecognitionConsentSheet.hpp"
#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

using namespace PageWidgets;

RecognitionConsentDialog::RecognitionConsentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recognitionConsentSheet"));
    setWindowTitle(QtTheme::toQString(RecognitionConsentSheet::title()));
    setFixedWidth(RecognitionConsentSheet::width);
    const QFont base = font();
    const QColor accent = color(ThemeColor::accent, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* shield = new QLabel(this);
    shield->setPixmap(
        symbolPixmap(RecognitionConsentSheet::headerSymbol, 26, accent, devicePixelRatioF()));
    header->addWidget(shield);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    // One line: a wrapping title is given the height of a narrower layout's wrap, which
    // left its subtitle far below it.
    headerText->addWidget(
        plainLabel(RecognitionConsentSheet::title(), RulesTheme::bodySemibold(base), this, false));
    headerText->addWidget(
        secondaryLabel(RecognitionConsentSheet::subtitle(), RulesTheme::caption(base), this));
    // The subtitle stays under its title; height the sheet has to spare goes below.
    headerText->addStretch(1);
    header->addLayout(headerText, 1);
    layout->addLayout(header);

    auto* panelLayout = new QVBoxLayout;
    auto* bullets = card({}, {}, panelLayout, this);
    bullets->setContentsMargins(12, 12, 12, 12);
    bullets->setSpacing(10);
    for (const auto& bullet : RecognitionConsentSheet::bullets()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* icon = new QLabel(this);
        icon->setFixedWidth(20);
        icon->setPixmap(symbolPixmap(bullet.symbol, 14, accent, devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(plainLabel(bullet.title, RulesTheme::bodySemibold(base), this, true));
        text->addWidget(secondaryLabel(bullet.detail, RulesTheme::caption(base), this));
        row->addLayout(text, 1);
        bullets->addLayout(row);
    }
    layout->addLayout(panelLayout);
    layout->addWidget(
        secondaryLabel(RecognitionConsentSheet::footnote(), RulesTheme::caption(base), this));
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* decline = button(RecognitionConsentSheet::declineTitle(), this);
    decline->setObjectName(QStringLiteral("declineButton"));
    decline->setAutoDefault(false);
    auto* accept = button(RecognitionConsentSheet::acceptTitle(), this);
    accept->setObjectName(QStringLiteral("acceptButton"));
    accept->setDefault(true);
    connect(decline, &QPushButton::clicked, this, &QDialog::reject);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(decline);
    buttons->addWidget(accept);
    layout->addLayout(buttons);
}

}  // namespace wayrune
