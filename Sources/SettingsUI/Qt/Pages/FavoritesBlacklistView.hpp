#pragma once

#include <vector>

#include <QScrollArea>

#include "SettingsUI/Pages/Favorites/FavoritesBlacklistModel.hpp"
#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QWidget;

namespace wayrune {

// The favourites and blacklist page. Both lists are list views over item models, redrawn
// when the store publishes new lists; the add form keeps what the user typed until it is
// sent. Row buttons: reveal (available favourites only) and remove.
class FavoritesBlacklistView final : public QScrollArea {
    Q_OBJECT

public:
    explicit FavoritesBlacklistView(SettingsPageContext context, QWidget* parent = nullptr);

    FavoritesBlacklistModel& model() { return model_; }
    QListView* favoritesList() const { return favoritesList_; }
    QListView* blacklistList() const { return blacklistList_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void refreshLists();
    void refreshForm();
    void favoriteAction(int row, int button);
    void blacklistAction(int row, int button);

    FavoritesBlacklistModel model_;
    std::vector<FavoriteRowContent> favoriteRows_;
    std::vector<BlacklistRowContent> blacklistRows_;
    QLabel* countLabel_ = nullptr;
    QWidget* emptyFavorites_ = nullptr;
    QListView* favoritesList_ = nullptr;
    QStandardItemModel* favoritesItems_ = nullptr;
    QLabel* emptyBlacklist_ = nullptr;
    QListView* blacklistList_ = nullptr;
    QStandardItemModel* blacklistItems_ = nullptr;
    QComboBox* kindPicker_ = nullptr;
    QLineEdit* valueField_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QWidget* scopeRow_ = nullptr;
    QLineEdit* scopeField_ = nullptr;
    DeferredRedraw redraw_{*this, [this] {
            refreshLists();
    }};
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
