#include "WayruneApp/Qt/MenuBarWindowHost.hpp"

#include <QApplication>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>

#include <algorithm>
#include <set>

#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

QString menuTitle(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The standard edit action on whatever has the keyboard focus in `window`; line edits,
// text edits and spin boxes all answer these slots.
void editFocused(QWidget& window, const char* slot) {
    QWidget* focused = window.focusWidget();
    if (focused != nullptr)
        QMetaObject::invokeMethod(focused, slot);
}

}  // namespace

MenuBarWindowHost::MenuBarWindowHost(WindowHost& inner, ShellActions actions)
    : inner_(inner), actions_(std::move(actions)), menu_(standardMainMenu()) {}

void MenuBarWindowHost::setMainMenu(std::vector<MainMenu> menu) {
    menu_ = std::move(menu);
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [](const QPointer<QWidget>& w) { return w.isNull(); }),
                   windows_.end());
    for (const auto& window : windows_)
        install(*window);
}

template <typename Make>
std::unique_ptr<HostedWindow> MenuBarWindowHost::withMenu(Make make) {
    const auto before = QApplication::topLevelWidgets();
    const std::set<QWidget*> existing(before.begin(), before.end());
    auto window = make();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!existing.contains(widget) && widget->layout() != nullptr) {
            install(*widget);
            windows_.emplace_back(widget);
        }
    }
    return window;
}

std::unique_ptr<HostedWindow> MenuBarWindowHost::makeSettingsWindow(SettingsStore& store,
                                                                    const WindowOptions& options) {
    return withMenu([&] { return inner_.makeSettingsWindow(store, options); });
}

std::unique_ptr<HostedWindow> MenuBarWindowHost::makeOnboardingWindow(
    SettingsStore& store, std::function<void()> onFinish, const WindowOptions& options) {
    return withMenu(
        [&] { return inner_.makeOnboardingWindow(store, std::move(onFinish), options); });
}

void MenuBarWindowHost::install(QWidget& window) const {
    if (window.layout() == nullptr)
        return;
    // The same bar is refilled, never replaced: taking a bar out and putting one in lays
    // the window out twice, and a page scrolled to its end would lose its place.
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("wayruneMainMenu"));
    if (bar != nullptr) {
        bar->clear();
        // Deleted later, as one of them may be the caller.
        for (auto* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            menu->deleteLater();
    } else {
        bar = new QMenuBar(&window);
        bar->setObjectName(QStringLiteral("wayruneMainMenu"));
    }
    QWidget* target = &window;
    for (const auto& menu : menu_) {
        auto* added =
            bar->addMenu(menu.title.empty() ? QString::fromLatin1(WayruneConstants::appName)
                                            : menuTitle(menu.title));
        for (const auto& item : menu.items) {
            using Action = MainMenuItem::Action;
            if (item.action == Action::separator) {
                added->addSeparator();
                continue;
            }
            auto* action = added->addAction(menuTitle(item.title));
            if (!item.shortcut.empty())
                action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            std::function<void()> run;
            switch (item.action) {
                case Action::about:
                    run = actions_.showAboutPanel;
                    break;
                case Action::settings:
                    run = actions_.openSettingsWindow;
                    break;
                case Action::quit:
                    run = actions_.quit;
                    break;
                case Action::undo:
                    run = [target] { editFocused(*target, "undo"); };
                    break;
                case Action::redo:
                    run = [target] { editFocused(*target, "redo"); };
                    break;
                case Action::cut:
                    run = [target] { editFocused(*target, "cut"); };
                    break;
                case Action::copy:
                    run = [target] { editFocused(*target, "copy"); };
                    break;
                case Action::paste:
                    run = [target] { editFocused(*target, "paste"); };
                    break;
                case Action::selectAll:
                    run = [target] { editFocused(*target, "selectAll"); };
                    break;
                case Action::closeWindow:
                    run = [target] { target->close(); };
                    break;
                case Action::minimize:
                    run = [target] { target->showMinimized(); };
                    break;
                case Action::separator:
                    break;
            }
            if (run)
                QObject::connect(action, &QAction::triggered, action, [run] { run(); });
        }
    }
    if (window.layout()->menuBar() != bar)
        window.layout()->setMenuBar(bar);
}

}  // namespace wayrune
