#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QStyledItemDelegate>

namespace wayrune {

// Draws a list row as the default delegate does (icon, plain text) and adds small icon
// buttons at its right end, one per symbol in the row's `actionsRole` list; a click on one
// calls `onAction(row, index of the button)`. One delegate for every row, so long lists
// cost nothing per row.
class RowActionDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The row's button symbols, a QStringList of symbol names.
    static constexpr int actionsRole = Qt::UserRole + 1;
    static constexpr int buttonSide = 22;
    static constexpr int buttonSpacing = 4;

    RowActionDelegate(std::function<void(int row, int button)> onAction, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where button `button` of `count` sits in a row drawn in `rowRect`.
    static QRect buttonRect(const QRect& rowRect, int button, int count);

private:
    std::function<void(int, int)> onAction_;
};

}  // namespace wayrune
