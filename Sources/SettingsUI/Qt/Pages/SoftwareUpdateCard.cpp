#include "SettingsUI/Qt/Pages/SoftwareUpdateCard.hpp"

#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

using namespace PageWidgets;

SoftwareUpdateCard::SoftwareUpdateCard(SettingsPageContext context, QWidget* parent)
    : QWidget(parent), model_(context) {
    setObjectName(QStringLiteral("softwareUpdateCard"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    subscriptions_.push_back(context.store.changed.subscribe([this] { scheduleRebuild(); }));
    subscriptions_.push_back(
        context.store.subscribeSettings([this](const AppSettings&) { scheduleRebuild(); }));
    rebuild();
}

void SoftwareUpdateCard::scheduleRebuild() {
    redraw_.schedule();
}

void SoftwareUpdateCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    redraw_.pageShown();
}

void SoftwareUpdateCard::rebuild() {
    if (content_ != nullptr) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* holder = new QVBoxLayout(content_);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* card = PageWidgets::card(SoftwareUpdateCardModel::title(),
                                   SoftwareUpdateCardModel::subtitle(), holder, content_);
    const QFont base = content_->font();

    auto* versionLine = new QHBoxLayout;
    auto* versions = new QVBoxLayout;
    versions->setSpacing(2);
    versions->addWidget(
        plainLabel(model_.currentVersionLine(), RulesTheme::bodySemibold(base), content_));
    if (const auto checked = model_.lastCheckedLine()) {
        versions->addWidget(secondaryLabel(*checked, RulesTheme::caption(base), content_, false));
    }
    versionLine->addLayout(versions, 1);
    checkButton_ = button(model_.checkButtonTitle(), content_);
    checkButton_->setObjectName(QStringLiteral("checkForUpdatesButton"));
    if (!model_.isChecking()) {
        checkButton_->setIcon(symbolIcon(SoftwareUpdateCardModel::checkSymbol));
    }
    checkButton_->setEnabled(model_.isCheckEnabled());
    connect(checkButton_, &QPushButton::clicked, this, [this] { model_.checkForUpdates(); });
    versionLine->addWidget(checkButton_);
    card->addLayout(versionLine);

    if (const auto result = model_.result()) {
        card->addWidget(divider(content_));
        auto* line = new QHBoxLayout;
        line->setSpacing(result->isUpdateAvailable ? 12 : 8);
        auto* symbol = new QLabel(content_);
        symbol->setPixmap(symbolPixmap(
            result->symbol, 16,
            color(result->isUpdateAvailable ? ThemeColor::accent : ThemeColor::green, symbol),
            devicePixelRatioF()));
        line->addWidget(symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QFont headline = base;
        if (result->isUpdateAvailable) {
            headline.setWeight(QtTheme::shownWeight(QFont::DemiBold));
        }
        texts->addWidget(plainLabel(result->headline, headline, content_));
        if (result->requirement) {
            texts->addWidget(
                secondaryLabel(*result->requirement, RulesTheme::caption(base), content_, false));
        }
        line->addLayout(texts, 1);
        auto* notes = button(result->notesTitle, content_);
        notes->setObjectName(QStringLiteral("releaseNotesButton"));
        connect(notes, &QPushButton::clicked, this, [this] { model_.openReleaseNotes(); });
        line->addWidget(notes);
        if (result->downloadTitle) {
            auto* download = button(*result->downloadTitle, content_);
            download->setObjectName(QStringLiteral("downloadButton"));
            connect(download, &QPushButton::clicked, this, [this] { model_.openDownload(); });
            line->addWidget(download);
        }
        card->addLayout(line);
        if (result->sha256) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            QFont labelFont = RulesTheme::caption2(base);
            labelFont.setWeight(QtTheme::shownWeight(QFont::DemiBold));
            row->addWidget(secondaryLabel(std::string(SoftwareUpdateCardModel::sha256Label),
                                          labelFont, content_, false));
            auto* digest =
                plainLabel(*result->sha256, RulesTheme::captionMonospaced(base), content_);
            digest->setObjectName(QStringLiteral("sha256Label"));
            digest->setTextInteractionFlags(Qt::TextSelectableByMouse);
            digest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(digest, 1);
            auto* copy = button(SoftwareUpdateCardModel::copyTitle(), content_);
            copy->setObjectName(QStringLiteral("copyChecksumButton"));
            connect(copy, &QPushButton::clicked, this, [this] { model_.copyChecksum(); });
            row->addWidget(copy);
            card->addLayout(row);
        }
    }
    layout_->addWidget(content_);
}

}  // namespace wayrune
