#include "SettingsUI/Qt/Pages/RowActionDelegate.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

namespace wayrune {

RowActionDelegate::RowActionDelegate(std::function<void(int, int)> onAction, QObject* parent)
    : QStyledItemDelegate(parent), onAction_(std::move(onAction)) {}

QRect RowActionDelegate::buttonRect(const QRect& rowRect, int button, int count) {
    const int right = rowRect.right() - 8 - (count - 1 - button) * (buttonSide + buttonSpacing);
    return {right - buttonSide + 1, rowRect.center().y() - buttonSide / 2, buttonSide, buttonSide};
}

void RowActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QStringList actions = index.data(actionsRole).toStringList();
    QStyleOptionViewItem text = option;
    // The text never runs under the buttons.
    text.rect.setRight(option.rect.right() - 8 -
                       static_cast<int>(actions.size()) * (buttonSide + buttonSpacing));
    QStyledItemDelegate::paint(painter, text, index);
    for (int i = 0; i < actions.size(); ++i) {
        const QRect rect = buttonRect(option.rect, i, static_cast<int>(actions.size()));
        symbolIcon(actions[i].toStdString()).paint(painter, rect.adjusted(3, 3, -3, -3));
    }
}

QSize RowActionDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height() + 16, buttonSide + 16));
    return size;
}

bool RowActionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int count = static_cast<int>(index.data(actionsRole).toStringList().size());
        for (int i = 0; i < count; ++i) {
            if (buttonRect(option.rect, i, count).contains(mouse->position().toPoint())) {
                if (onAction_) {
                    onAction_(index.row(), i);
                }
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace wayrune
