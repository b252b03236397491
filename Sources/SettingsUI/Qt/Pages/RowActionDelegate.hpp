#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QStyledItemDelegate>

namespace wayrune {

// Draws a list row and adds small icon buttons at its right end, one per symbol in the
// row's `actionsRole` list (a "trash" in red, the others in the secondary colour); a click
// on one calls `onAction(row, index of the button)`. A row with a `titleRole` is drawn as
// the icon, then the title with an optional coloured tag (`pillRole`, `pillColorRole`)
// before or after it (`pillLeadingRole`), and below it an optional detail line in the
// secondary colour (monospaced with `detailMonospacedRole`); a row without one as the
// default delegate draws it. One delegate for every row, so long lists cost nothing per
// row.
class RowActionDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The row's button symbols, a QStringList of symbol names.
    static constexpr int actionsRole = Qt::UserRole + 1;
    static constexpr int titleRole = Qt::UserRole + 2;
    static constexpr int detailRole = Qt::UserRole + 3;
    static constexpr int detailMonospacedRole = Qt::UserRole + 4;
    static constexpr int pillRole = Qt::UserRole + 5;
    static constexpr int pillColorRole = Qt::UserRole + 6;
    static constexpr int pillLeadingRole = Qt::UserRole + 7;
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

    // The sum of the rows' heights, so that a list can be exactly as tall as its rows.
    static int rowsHeight(const class QAbstractItemView& list);

private:
    void paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, const QRect& area) const;

    std::function<void(int, int)> onAction_;
};

}  // namespace wayrune
