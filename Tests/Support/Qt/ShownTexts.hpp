#pragma once

// What a widget tree can show, for checks that hold for every view: no text names a thing
// this desktop does not have, and no widget lies outside its window.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace wayrune::test {

namespace shown_detail {

inline void addModelTexts(const QAbstractItemModel* model, const QModelIndex& parent,
                          QStringList& texts) {
    if (model == nullptr)
        return;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                const QString text = index.data(role).toString();
                if (!text.isEmpty())
                    texts << text;
            }
            if (column == 0)
                addModelTexts(model, index, texts);
        }
    }
}

inline void addActionTexts(const QList<QAction*>& actions, QStringList& texts) {
    for (const QAction* action : actions) {
        texts << action->text() << action->toolTip();
        if (action->menu() != nullptr)
            addActionTexts(action->menu()->actions(), texts);
    }
}

}  // namespace shown_detail

// Every text `root` and its children can show: labels, buttons, fields and their
// placeholders, combo boxes' items, tool tips, window titles, actions and menus, and the
// display and tool-tip data of item views. Rich text is reduced to what it shows.
inline QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->windowTitle() << widget->accessibleName();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QTextDocument document;
            document.setHtml(label->text());
            texts << (label->textFormat() == Qt::PlainText ? label->text()
                                                           : document.toPlainText());
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts << field->text() << field->placeholderText();
        if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            shown_detail::addModelTexts(view->model(), {}, texts);
        shown_detail::addActionTexts(widget->actions(), texts);
    }
    texts.removeAll(QString());
    return texts;
}

// The texts among `texts` that name another desktop's things: its name, its file manager,
// its scripting events, its settings application, or its modifier-key symbols.
inline QStringList foreignPlatformWords(const QStringList& texts) {
    static const QRegularExpression foreign(
        QStringLiteral("macOS|Mac OS|\\bFinder\\b|Apple Event|Apple Vision|ScreenCaptureKit|"
                       "System Settings|System Preferences|x-apple|⌥|⌘|访达|系统偏好设置"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& text : texts) {
        if (foreign.match(text).hasMatch())
            found << text;
    }
    return found;
}

// The visible widgets of `window` that reach outside it, by object name or class and
// geometry. What a scroll area holds may extend beyond its viewport, so only the area
// itself is checked there.
inline QStringList widgetsOutside(const QWidget& window) {
    QStringList outside;
    const QRect bounds = window.rect();
    QList<const QWidget*> pending;
    for (const QObject* child : window.children()) {
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            pending << widget;
    }
    while (!pending.isEmpty()) {
        const QWidget* widget = pending.takeFirst();
        if (!widget->isVisibleTo(&window))
            continue;
        const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!bounds.contains(area)) {
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName();
            QString text;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = QStringLiteral(" \"") + button->text() + QStringLiteral("\"");
            outside << QStringLiteral("%1%2 at %3,%4 %5x%6 in %7x%8")
                           .arg(name, text)
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height())
                           .arg(bounds.width())
                           .arg(bounds.height());
        }
        if (qobject_cast<const QAbstractScrollArea*>(widget) != nullptr)
            continue;
        for (const QObject* child : widget->children()) {
            if (const auto* inner = qobject_cast<const QWidget*>(child);
                inner && !inner->isWindow())
                pending << inner;
        }
    }
    return outside;
}

// The shown labels given less height than their text takes at their width: the lowest
// strokes of their last line (underscores first) are cut off. Scroll areas' contents
// included.
inline QStringList labelsCutShort(const QWidget& window) {
    QStringList cut;
    for (const QLabel* label : window.findChildren<const QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (label->height() < needed) {
            cut << QStringLiteral("\"%1\" %2 px tall, needs %3 at %4 px wide")
                       .arg(label->text().left(60))
                       .arg(label->height())
                       .arg(needed)
                       .arg(label->width());
        }
    }
    return cut;
}

}  // namespace wayrune::test
