#include "SettingsUI/Qt/Pages/FavoritesBlacklistView.hpp"

#include <utility>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Pages/RowActionDelegate.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

using namespace PageWidgets;

namespace {

QListView* makeList(QStandardItemModel* items, RowActionDelegate* delegate, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setModel(items);
    list->setItemDelegate(delegate);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideMiddle);
    // As tall as its rows (see `fitToRows`): the page scrolls, not the list.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    return list;
}

void fitToRows(QListView* list) {
    list->setFixedHeight(RowActionDelegate::rowsHeight(*list) + 2 * list->frameWidth());
}

}  // namespace

FavoritesBlacklistView::FavoritesBlacklistView(SettingsPageContext context, QWidget* parent)
    : QScrollArea(parent), model_(context) {
    setObjectName(QStringLiteral("favoritesBlacklistPage"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(18);
    const QFont base = content->font();

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(
        plainLabel(FavoritesBlacklistModel::title(), RulesTheme::title2Semibold(base), content));
    header->addWidget(secondaryLabel(FavoritesBlacklistModel::subtitle(),
                                     RulesTheme::subheadline(base), content));
    page->addLayout(header);

    // Favourites.
    auto* favorites = card(FavoritesBlacklistModel::favoritesCardTitle(),
                           FavoritesBlacklistModel::favoritesCardSubtitle(), page, content);
    favorites->setSpacing(10);
    auto* countRow = new QHBoxLayout;
    countLabel_ = secondaryLabel({}, RulesTheme::caption(base), content, false);
    countRow->addWidget(countLabel_);
    countRow->addStretch();
    auto* addFolder = button(FavoritesBlacklistModel::addFolderTitle(), content);
    addFolder->setObjectName(QStringLiteral("addFolderButton"));
    addFolder->setIcon(symbolIcon(FavoritesBlacklistModel::addFolderSymbol));
    connect(addFolder, &QPushButton::clicked, this, [this] { model_.addFolder(); });
    countRow->addWidget(addFolder);
    favorites->addLayout(countRow);
    emptyFavorites_ = new QWidget(content);
    auto* emptyRow = new QHBoxLayout(emptyFavorites_);
    emptyRow->setContentsMargins(0, 8, 0, 8);
    emptyRow->setSpacing(8);
    auto* star = new QLabel(emptyFavorites_);
    star->setPixmap(symbolPixmap(FavoritesBlacklistModel::emptyFavoritesSymbol, 14,
                                 color(ThemeColor::secondary, star), devicePixelRatioF()));
    emptyRow->addWidget(star);
    emptyRow->addWidget(
        secondaryLabel(FavoritesBlacklistModel::emptyFavoritesText(), base, emptyFavorites_), 1);
    favorites->addWidget(emptyFavorites_);
    favoritesItems_ = new QStandardItemModel(this);
    favoritesList_ = makeList(
        favoritesItems_,
        new RowActionDelegate([this](int row, int b) { favoriteAction(row, b); }, this), content);
    favoritesList_->setObjectName(QStringLiteral("favoritesList"));
    favorites->addWidget(favoritesList_);

    // Blacklist.
    auto* blacklist = card(FavoritesBlacklistModel::blacklistCardTitle(),
                           FavoritesBlacklistModel::blacklistCardSubtitle(), page, content);
    blacklist->setSpacing(14);
    auto* note = new QFrame(content);
    note->setObjectName(QStringLiteral("privacyNote"));
    const QColor green = color(ThemeColor::green, note);
    note->setStyleSheet(QStringLiteral("QFrame#privacyNote { background: rgba(%1,%2,%3,20); "
                                       "border-radius: 8px; }")
                            .arg(green.red())
                            .arg(green.green())
                            .arg(green.blue()));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 12, 12, 12);
    noteRow->setSpacing(10);
    auto* lock = new QLabel(note);
    lock->setPixmap(
        symbolPixmap(FavoritesBlacklistModel::privacySymbol, 16, green, devicePixelRatioF()));
    noteRow->addWidget(lock, 0, Qt::AlignTop);
    auto* noteText = new QVBoxLayout;
    noteText->setSpacing(2);
    noteText->addWidget(plainLabel(FavoritesBlacklistModel::privacyNoteTitle(),
                                   RulesTheme::bodySemibold(base), note));
    noteText->addWidget(secondaryLabel(FavoritesBlacklistModel::privacyNoteText(),
                                       RulesTheme::caption(base), note));
    noteRow->addLayout(noteText, 1);
    blacklist->addWidget(note);

    auto* entryRow = new QHBoxLayout;
    entryRow->setSpacing(8);
    kindPicker_ = new QComboBox(content);
    kindPicker_->setFixedWidth(175);
    kindPicker_->setAccessibleName(QtTheme::toQString(FavoritesBlacklistModel::kindPickerLabel()));
    const auto kinds = FavoritesBlacklistModel::kindOptions();
    for (const auto& [kind, label] : kinds) {
        kindPicker_->addItem(QtTheme::toQString(label));
    }
    connect(kindPicker_, &QComboBox::activated, this, [this, kinds](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < kinds.size()) {
            model_.setSelectedKind(kinds[static_cast<std::size_t>(i)].first);
            refreshForm();
        }
    });
    entryRow->addWidget(kindPicker_);
    valueField_ = new QLineEdit(content);
    valueField_->setObjectName(QStringLiteral("valueField"));
    connect(valueField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setNewValue(text.toStdString());
        refreshForm();
    });
    entryRow->addWidget(valueField_, 1);
    browseButton_ = button(FavoritesBlacklistModel::browseTitle(), content);
    connect(browseButton_, &QPushButton::clicked, this, [this] {
        model_.browse();
        refreshForm();
    });
    entryRow->addWidget(browseButton_);
    addButton_ = button(FavoritesBlacklistModel::addTitle(), content);
    addButton_->setObjectName(QStringLiteral("addEntryButton"));
    connect(addButton_, &QPushButton::clicked, this, [this] {
        model_.addEntry();
        refreshForm();
    });
    entryRow->addWidget(addButton_);
    blacklist->addLayout(entryRow);
    scopeRow_ = new QWidget(content);
    auto* scopeLine = new QHBoxLayout(scopeRow_);
    scopeLine->setContentsMargins(0, 0, 0, 0);
    scopeLine->setSpacing(8);
    scopeLine->addWidget(secondaryLabel(FavoritesBlacklistModel::scopeLabel(),
                                        RulesTheme::caption(base), scopeRow_, false));
    scopeField_ = new QLineEdit(scopeRow_);
    scopeField_->setObjectName(QStringLiteral("scopeField"));
    scopeField_->setFont(RulesTheme::caption(base));
    scopeField_->setPlaceholderText(
        QtTheme::toQString(FavoritesBlacklistModel::scopePlaceholder()));
    connect(scopeField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setNewScope(text.toStdString()); });
    scopeLine->addWidget(scopeField_, 1);
    blacklist->addWidget(scopeRow_);
    blacklist->addWidget(divider(content));
    emptyBlacklist_ = secondaryLabel(FavoritesBlacklistModel::emptyBlacklistText(), base, content);
    blacklist->addWidget(emptyBlacklist_);
    blacklistItems_ = new QStandardItemModel(this);
    blacklistList_ = makeList(
        blacklistItems_,
        new RowActionDelegate([this](int row, int b) { blacklistAction(row, b); }, this), content);
    blacklistList_->setObjectName(QStringLiteral("blacklistList"));
    blacklist->addWidget(blacklistList_);
    page->addStretch();
    setWidget(content);

    refreshForm();
    refreshLists();
    subscriptions_.push_back(context.store.changed.subscribe([this] { scheduleRefresh(); }));
}

void FavoritesBlacklistView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    redraw_.pageShown();
}

void FavoritesBlacklistView::scheduleRefresh() {
    redraw_.schedule();
}

void FavoritesBlacklistView::refreshForm() {
    const auto kinds = FavoritesBlacklistModel::kindOptions();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].first == model_.selectedKind()) {
            kindPicker_->setCurrentIndex(static_cast<int>(i));
        }
    }
    const QString value = QtTheme::toQString(model_.newValue());
    if (valueField_->text() != value) {
        valueField_->setText(value);
    }
    valueField_->setPlaceholderText(QtTheme::toQString(model_.valuePlaceholder()));
    const QString scope = QtTheme::toQString(model_.newScope());
    if (scopeField_->text() != scope) {
        scopeField_->setText(scope);
    }
    browseButton_->setVisible(model_.showsBrowseButton());
    scopeRow_->setVisible(model_.showsScopeRow());
    addButton_->setEnabled(model_.isAddEnabled());
}

void FavoritesBlacklistView::refreshLists() {
    countLabel_->setText(QtTheme::toQString(model_.favoritesCountText()));
    favoriteRows_ = model_.favoriteRows();
    favoritesItems_->clear();
    for (const auto& row : favoriteRows_) {
        auto* item = new QStandardItem(QtTheme::toQString(row.displayName + "\n" + row.path));
        item->setIcon(
            QIcon(symbolPixmap(row.symbol, 20, color(row.symbolColor, this), devicePixelRatioF())));
        item->setData(QtTheme::toQString(row.displayName), RowActionDelegate::titleRole);
        item->setData(QtTheme::toQString(row.path), RowActionDelegate::detailRole);
        item->setData(true, RowActionDelegate::detailMonospacedRole);
        QStringList actions;
        if (row.isAvailable) {
            actions << QString::fromUtf8(
                FavoritesBlacklistModel::revealSymbol.data(),
                static_cast<qsizetype>(FavoritesBlacklistModel::revealSymbol.size()));
        }
        actions << QString::fromUtf8(
            FavoritesBlacklistModel::removeSymbol.data(),
            static_cast<qsizetype>(FavoritesBlacklistModel::removeSymbol.size()));
        item->setData(actions, RowActionDelegate::actionsRole);
        std::string tip = row.path;
        if (row.unavailablePill) {
            tip = row.unavailablePill->text + " — " + row.path;
            item->setData(QtTheme::toQString(row.unavailablePill->text),
                          RowActionDelegate::pillRole);
            item->setData(color(row.unavailablePill->color, this),
                          RowActionDelegate::pillColorRole);
        }
        item->setToolTip(QtTheme::escapedToolTip(tip));
        favoritesItems_->appendRow(item);
    }
    emptyFavorites_->setVisible(favoriteRows_.empty());
    favoritesList_->setVisible(!favoriteRows_.empty());
    fitToRows(favoritesList_);

    blacklistRows_ = model_.blacklistRows();
    blacklistItems_->clear();
    for (const auto& row : blacklistRows_) {
        std::string text = "[" + row.kindPill.text + "]  " + row.value;
        if (!row.scopeLine.empty()) {
            text += "\n" + row.scopeLine;
        }
        auto* item = new QStandardItem(QtTheme::toQString(text));
        item->setData(QtTheme::toQString(row.value), RowActionDelegate::titleRole);
        item->setData(QtTheme::toQString(row.scopeLine), RowActionDelegate::detailRole);
        item->setData(QtTheme::toQString(row.kindPill.text), RowActionDelegate::pillRole);
        item->setData(color(row.kindPill.color, this), RowActionDelegate::pillColorRole);
        item->setData(true, RowActionDelegate::pillLeadingRole);
        item->setData(QStringList{QString::fromUtf8(
                          FavoritesBlacklistModel::removeSymbol.data(),
                          static_cast<qsizetype>(FavoritesBlacklistModel::removeSymbol.size()))},
                      RowActionDelegate::actionsRole);
        item->setToolTip(QtTheme::escapedToolTip(row.value));
        blacklistItems_->appendRow(item);
    }
    emptyBlacklist_->setVisible(blacklistRows_.empty());
    blacklistList_->setVisible(!blacklistRows_.empty());
    fitToRows(blacklistList_);
}

void FavoritesBlacklistView::favoriteAction(int row, int button) {
    if (row < 0 || static_cast<std::size_t>(row) >= favoriteRows_.size()) {
        return;
    }
    const FavoriteRowContent& favorite = favoriteRows_[static_cast<std::size_t>(row)];
    // Available rows show reveal, then remove; unavailable ones only remove.
    if (favorite.isAvailable && button == 0) {
        model_.reveal(favorite);
    } else {
        model_.removeFavorite(favorite.id);
    }
}

void FavoritesBlacklistView::blacklistAction(int row, int) {
    if (row >= 0 && static_cast<std::size_t>(row) < blacklistRows_.size()) {
        model_.removeEntry(blacklistRows_[static_cast<std::size_t>(row)].id);
    }
}

}  // namespace wayrune
