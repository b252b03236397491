#include "WayruneApp/Qt/Accessibility/QtAccessibilitySource.hpp"

#include <unistd.h>

#include <limits>
#include <utility>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include "LinuxAccessibility/Toolkits/ToolkitDialogs.hpp"
#include "WayruneApp/Qt/Accessibility/QtAccessibleVocabulary.hpp"

namespace wayrune {

namespace {

bool onMainThread() {
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A window the user works in: not a menu, a completion list or a tooltip.
bool isOrdinaryWindow(const QWidget* widget) {
    if (widget == nullptr || !widget->isWindow())
        return false;
    const auto type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           type != Qt::SplashScreen;
}

QWidget* widgetOf(QAccessibleInterface* interface) {
    return interface ? qobject_cast<QWidget*>(interface->object()) : nullptr;
}

// The selected items of an item view that it shows. Qt's own list of selected cells maps
// a selected row the view has not laid out (Qt's file dialog keeps the selection of a
// name typed before its folder has loaded) to a row that does not exist, and warns.
std::vector<QAccessibleInterface*> shownSelection(QAbstractItemView& view,
                                                  QAccessibleTableInterface& table) {
    std::vector<QAccessibleInterface*> cells;
    if (view.selectionModel() == nullptr)
        return cells;
    for (const auto& index : view.selectionModel()->selectedIndexes()) {
        if (index.parent() != view.rootIndex() || !view.visualRect(index).isValid())
            continue;
        if (auto* cell = table.cellAt(index.row(), index.column()))
            cells.push_back(cell);
    }
    return cells;
}

}  // namespace

QtAccessibilitySource::QtAccessibilitySource(std::int32_t pid)
    : pid(pid > 0 ? pid : static_cast<std::int32_t>(::getpid())) {}

QtAccessibilitySource::~QtAccessibilitySource() {
    if (listening && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

QAccessibleInterface* QtAccessibilitySource::at(AtspiNode node) {
    if (node == 0 || node > std::numeric_limits<QAccessible::Id>::max() || !onMainThread())
        return nullptr;
    auto* interface = QAccessible::accessibleInterface(static_cast<QAccessible::Id>(node));
    return interface != nullptr && interface->isValid() ? interface : nullptr;
}

AtspiNode QtAccessibilitySource::nodeOf(QAccessibleInterface* interface) {
    if (interface == nullptr || !interface->isValid())
        return 0;
    return QAccessible::uniqueId(interface);
}

AtspiNode QtAccessibilitySource::nodeOf(QWidget* widget) {
    if (widget == nullptr || !onMainThread())
        return 0;
    return nodeOf(QAccessible::queryAccessibleInterface(widget));
}

AtspiNode QtAccessibilitySource::applicationNode() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr || !onMainThread())
        return 0;
    return nodeOf(QAccessible::queryAccessibleInterface(application));
}

std::vector<AtspiNode> QtAccessibilitySource::applications() {
    if (const auto app = applicationNode())
        return {app};
    return {};
}

std::optional<std::int32_t> QtAccessibilitySource::processOf(AtspiNode node) {
    return at(node) ? std::optional(pid) : std::nullopt;
}

AtspiNode QtAccessibilitySource::applicationOf(AtspiNode node) {
    return at(node) ? applicationNode() : 0;
}

std::string QtAccessibilitySource::toolkitName(AtspiNode application) {
    return at(application) ? "Qt" : "";
}

std::string QtAccessibilitySource::role(AtspiNode node) {
    auto* interface = at(node);
    return interface ? QtAccessibleVocabulary::roleName(interface->role()) : std::string();
}

std::string QtAccessibilitySource::name(AtspiNode node) {
    auto* interface = at(node);
    return interface ? utf8(interface->text(QAccessible::Name)) : std::string();
}

std::string QtAccessibilitySource::description(AtspiNode node) {
    auto* interface = at(node);
    return interface ? utf8(interface->text(QAccessible::Description)) : std::string();
}

std::string QtAccessibilitySource::accessibleId(AtspiNode) {
    // Qt gives its widgets no identifier on the bus either.
    return {};
}

AccessibleStates QtAccessibilitySource::states(AtspiNode node) {
    auto* interface = at(node);
    if (!interface)
        return {AccessibleState::defunct};
    return QtAccessibleVocabulary::states(interface->state());
}

AtspiNode QtAccessibilitySource::parent(AtspiNode node) {
    auto* interface = at(node);
    if (!interface || interface->role() == QAccessible::Application)
        return 0;
    // A window belongs to the application, also a dialog with a parent window: the bus
    // presents every window as a child of its application.
    if (const auto* widget = widgetOf(interface); widget && widget->isWindow())
        return applicationNode();
    return nodeOf(interface->parent());
}

std::int32_t QtAccessibilitySource::childCount(AtspiNode node) {
    auto* interface = at(node);
    return interface ? interface->childCount() : 0;
}

AtspiNode QtAccessibilitySource::childAt(AtspiNode node, std::int32_t index) {
    auto* interface = at(node);
    if (!interface || index < 0 || index >= interface->childCount())
        return 0;
    return nodeOf(interface->child(index));
}

std::optional<AtspiRect> QtAccessibilitySource::extents(AtspiNode node) {
    auto* interface = at(node);
    if (!interface)
        return std::nullopt;
    const auto rect = interface->rect();
    return AtspiRect{static_cast<double>(rect.x()), static_cast<double>(rect.y()),
                     static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

std::optional<AtspiText> QtAccessibilitySource::text(AtspiNode node) {
    auto* interface = at(node);
    auto* text = interface ? interface->textInterface() : nullptr;
    if (!text)
        return std::nullopt;
    const auto content = text->text(0, text->characterCount());
    AtspiText result;
    result.text = utf8(content);
    result.caret = QtAccessibleVocabulary::characterOffset(content, text->cursorPosition());
    result.selectionStart = result.selectionEnd = result.caret;
    if (text->selectionCount() > 0) {
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        result.selectionStart = QtAccessibleVocabulary::characterOffset(content, start);
        result.selectionEnd = QtAccessibleVocabulary::characterOffset(content, end);
    }
    return result;
}

bool QtAccessibilitySource::isEditableText(AtspiNode node) {
    auto* interface = at(node);
    return interface && interface->editableTextInterface() != nullptr;
}

std::vector<AtspiNode> QtAccessibilitySource::labelledBy(AtspiNode node) {
    auto* interface = at(node);
    if (!interface)
        return {};
    std::vector<AtspiNode> labels;
    // "Label": the other object is the label of this one.
    for (const auto& [other, relation] : interface->relations(QAccessible::Label)) {
        if (const auto label = nodeOf(other))
            labels.push_back(label);
    }
    return labels;
}

std::map<std::string, std::string> QtAccessibilitySource::attributes(AtspiNode node) {
    std::map<std::string, std::string> result;
    if (const auto* dialog = qobject_cast<QFileDialog*>(widgetOf(at(node)))) {
        result.emplace(ToolkitDialogs::acceptModeAttribute,
                       dialog->acceptMode() == QFileDialog::AcceptSave
                           ? ToolkitDialogs::acceptModeSave
                           : ToolkitDialogs::acceptModeOpen);
    }
    return result;
}

std::map<std::string, std::string> QtAccessibilitySource::documentAttributes(AtspiNode) {
    return {};
}

std::vector<AtspiNode> QtAccessibilitySource::selectedChildren(AtspiNode node) {
    auto* interface = at(node);
    auto* table = interface ? interface->tableInterface() : nullptr;
    if (!table)
        return {};
    std::vector<QAccessibleInterface*> cells;
    if (auto* view = qobject_cast<QAbstractItemView*>(widgetOf(interface))) {
        cells = shownSelection(*view, *table);
    } else {
        const auto all = table->selectedCells();
        cells.assign(all.begin(), all.end());
    }
    std::vector<AtspiNode> selected;
    for (auto* cell : cells) {
        if (const auto number = nodeOf(cell))
            selected.push_back(number);
    }
    return selected;
}

std::vector<std::string> QtAccessibilitySource::actions(AtspiNode node) {
    auto* interface = at(node);
    auto* actions = interface ? interface->actionInterface() : nullptr;
    if (!actions)
        return {};
    std::vector<std::string> names;
    for (const auto& name : actions->actionNames())
        names.push_back(utf8(name));
    return names;
}

bool QtAccessibilitySource::doAction(AtspiNode node, std::string_view actionName) {
    auto* interface = at(node);
    auto* actions = interface ? interface->actionInterface() : nullptr;
    if (!actions)
        return false;
    const auto name =
        QString::fromUtf8(actionName.data(), static_cast<qsizetype>(actionName.size()));
    if (!actions->actionNames().contains(name))
        return false;
    if (const auto* widget = widgetOf(interface); widget && !widget->isEnabled())
        return false;  // Qt would ignore it without saying so
    actions->doAction(name);
    return true;
}

bool QtAccessibilitySource::setTextContents(AtspiNode node, const std::string& content) {
    auto* interface = at(node);
    auto* editable = interface ? interface->editableTextInterface() : nullptr;
    auto* text = interface ? interface->textInterface() : nullptr;
    if (!editable || !text || !interface->state().editable)
        return false;
    const auto wanted = QString::fromStdString(content);
    editable->replaceText(0, text->characterCount(), wanted);
    // Qt refuses without saying so (a validator, a read-only field): read it back.
    return text->text(0, text->characterCount()) == wanted;
}

bool QtAccessibilitySource::setSelection(AtspiNode node, std::int64_t start, std::int64_t end) {
    auto* interface = at(node);
    auto* text = interface ? interface->textInterface() : nullptr;
    if (!text)
        return false;
    const auto content = text->text(0, text->characterCount());
    const int from = QtAccessibleVocabulary::utf16Offset(content, std::min(start, end));
    const int to = QtAccessibleVocabulary::utf16Offset(content, std::max(start, end));
    if (from == to) {
        for (int i = text->selectionCount() - 1; i >= 0; --i)
            text->removeSelection(i);
        text->setCursorPosition(from);
    } else if (text->selectionCount() > 0) {
        text->setSelection(0, from, to);
    } else {
        text->addSelection(from, to);
    }
    return true;
}

bool QtAccessibilitySource::grabFocus(AtspiNode node) {
    auto* widget = widgetOf(at(node));
    if (!widget || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

void QtAccessibilitySource::setEventHandler(EventHandler newHandler) {
    handler = std::move(newHandler);
}

bool QtAccessibilitySource::listen() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr || !onMainThread())
        return false;
    if (!listening) {
        application->installEventFilter(this);
        listening = true;
    }
    return true;
}

void QtAccessibilitySource::dispatchPending() {
    if (!onMainThread())
        return;
    auto events = std::exchange(pending, {});
    for (const auto& event : events) {
        if (handler)
            handler(event);
    }
}

void QtAccessibilitySource::queue(const char* type, QWidget* widget, std::int64_t detail1) {
    const auto node = nodeOf(widget);
    if (node == 0)
        return;
    AtspiEvent event;
    event.type = type;
    event.source = node;
    event.pid = pid;
    event.detail1 = detail1;
    // Delivered from the event loop soon after, with whatever else the same moment queued:
    // no one has to poll for them.
    if (pending.empty())
        QMetaObject::invokeMethod(
            this, [this] { dispatchPending(); }, Qt::QueuedConnection);
    pending.push_back(std::move(event));
}

bool QtAccessibilitySource::eventFilter(QObject* watched, QEvent* event) {
    // Cheap for the many events that do not matter: the type first, then the widget.
    const auto type = event->type();
    const bool windowEvent = type == QEvent::Show || type == QEvent::Hide ||
                             type == QEvent::WindowActivate || type == QEvent::Move ||
                             type == QEvent::Resize;
    if (!windowEvent && type != QEvent::FocusIn)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn) {
        queue("object:state-changed:focused", widget, 1);
        return false;
    }
    if (!isOrdinaryWindow(widget))
        return false;
    switch (type) {
        case QEvent::Show:
            queue("object:state-changed:showing", widget, 1);
            break;
        case QEvent::Hide:
            queue("object:state-changed:showing", widget, 0);
            break;
        case QEvent::WindowActivate:
            queue("window:activate", widget);
            break;
        default:
            queue("object:bounds-changed", widget);
            break;
    }
    return false;
}

}  // namespace wayrune
