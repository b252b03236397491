#pragma once

#include <QStyledItemDelegate>

#include <optional>
#include <vector>

#include "SettingsUI/RuleIcons/RuleFaviconLoader.hpp"
#include "SettingsUI/Rules/RuleRowDescription.hpp"

namespace wayrune {

class RulesListModel;

// Where the parts of one rule's card lie, for drawing and for telling what a click hit.
struct RuleRowGeometry {
    QRectF card;
    QRectF icon;
    QRectF textBlock;
    std::vector<QRectF> buttons;  // in the order of the description's buttons
};

// Draws each listed rule as a card (icon, title with its tags, folder line, statistics,
// symbol buttons) and turns clicks into the page's actions: a button its action, a
// single click selection, a double click selection and reveal. Every text is drawn as
// plain text; tooltips are escaped. Rows are drawn only while on screen, so the file
// system is asked about a folder only for visible rows.
class RuleRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Height of one row, its spacing included.
    static constexpr int rowHeight = 80;
    // Outer padding of the list, left and right.
    static constexpr int listPadding = 24;

    RuleRowDelegate(RulesListModel& model, RuleFaviconLoader& favicons, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static RuleRowGeometry geometry(const QRect& rowRect, std::size_t buttonCount);

private:
    // The button under `point`, if any.
    std::optional<RuleRowButton> buttonAt(const QPoint& point, const QRect& rowRect,
                                          const RuleRowDescription& row) const;

    RulesListModel& model_;
    RuleFaviconLoader& favicons_;
};

}  // namespace wayrune
