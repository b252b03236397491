#pragma once

#include <QObject>

#include <vector>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

class QAccessibleInterface;
class QWidget;

namespace wayrune {

// This application's own widgets as an accessibility source, read in-process through
// Qt's accessibility interfaces (`QAccessible`): the dialog bridge's driver cannot ask the
// bus about its own process, whose event loop would have to answer the request it is
// waiting in. Roles, states and actions are given in the bus's words, as Qt's bus bridge
// gives them to other processes, so the onboarding's demonstration dialog (Qt's own file
// dialog) is recognised and driven like any other Qt dialog.
//
// Objects are numbered by Qt's accessible-interface ids; an object that is gone reads as
// defunct. Its windows' showing, hiding, activation, moves and the focus are reported as
// the bus's events, queued as they happen and delivered from the event loop right after
// (or by an earlier `dispatchPending`). A file dialog
// states its mode in the "accept-mode" attribute, since an accept button the application
// relabelled no longer tells. Qt main thread only: a call from any other thread gets the
// empty result.
class QtAccessibilitySource final : public QObject, public AtspiSource {
public:
    // `pid` is this process (0: the current one).
    explicit QtAccessibilitySource(std::int32_t pid = 0);
    ~QtAccessibilitySource() override;

    std::vector<AtspiNode> applications() override;
    std::optional<std::int32_t> processOf(AtspiNode node) override;
    AtspiNode applicationOf(AtspiNode node) override;
    std::string toolkitName(AtspiNode application) override;
    std::string role(AtspiNode node) override;
    std::string name(AtspiNode node) override;
    std::string description(AtspiNode node) override;
    std::string accessibleId(AtspiNode node) override;
    AccessibleStates states(AtspiNode node) override;
    AtspiNode parent(AtspiNode node) override;
    std::int32_t childCount(AtspiNode node) override;
    AtspiNode childAt(AtspiNode node, std::int32_t index) override;
    std::optional<AtspiRect> extents(AtspiNode node) override;
    std::optional<AtspiText> text(AtspiNode node) override;
    bool isEditableText(AtspiNode node) override;
    std::vector<AtspiNode> labelledBy(AtspiNode node) override;
    std::map<std::string, std::string> attributes(AtspiNode node) override;
    std::map<std::string, std::string> documentAttributes(AtspiNode node) override;
    std::vector<AtspiNode> selectedChildren(AtspiNode node) override;
    std::vector<std::string> actions(AtspiNode node) override;
    bool doAction(AtspiNode node, std::string_view actionName) override;
    bool setTextContents(AtspiNode node, const std::string& text) override;
    bool setSelection(AtspiNode node, std::int64_t start, std::int64_t end) override;
    bool grabFocus(AtspiNode node) override;
    void setEventHandler(EventHandler handler) override;
    // Starts watching the application's windows; false without an application object.
    bool listen() override;
    void dispatchPending() override;
    void forget(AtspiNode) override {}

    // The number of a widget's accessible object; 0 for none.
    static AtspiNode nodeOf(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The live interface of a number; null for a number that is gone, and off the main
    // thread.
    static QAccessibleInterface* at(AtspiNode node);
    static AtspiNode nodeOf(QAccessibleInterface* interface);
    static AtspiNode applicationNode();
    void queue(const char* type, QWidget* widget, std::int64_t detail1 = 0);

    std::int32_t pid = 0;
    EventHandler handler;
    std::vector<AtspiEvent> pending;
    bool listening = false;
};

}  // namespace wayrune
