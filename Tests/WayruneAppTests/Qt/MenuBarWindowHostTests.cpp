// The store's header first: Qt's keyword macros would rewrite its signal members.
#include "SettingsUI/Window/SettingsWindowController.hpp"
#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"
#include "WayruneApp/Qt/ApplicationWindowHost.hpp"
#include "WayruneApp/Qt/MenuBarWindowHost.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "QtTestApplication.hpp"
#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "Support/Qt/ShownTexts.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

// A window that is a plain top-level widget with a layout, as the real host's are.
class WidgetWindow final : public HostedWindow {
public:
    WidgetWindow() : widget(std::make_unique<QWidget>()) { new QVBoxLayout(widget.get()); }
    void setTitle(const std::string& title) override {
        widget->setWindowTitle(QString::fromStdString(title));
    }
    std::string title() const override { return widget->windowTitle().toStdString(); }
    void makeKeyAndOrderFront() override { widget->show(); }
    void close() override { widget->close(); }
    bool isVisible() const override { return widget->isVisible(); }
    void setDelegate(WindowDelegate*) override {}
    bool capture(const std::filesystem::path&) override { return false; }
    std::unique_ptr<QWidget> widget;
};

class WidgetHost final : public WindowHost {
public:
    std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore&,
                                                     const WindowOptions&) override {
        auto window = std::make_unique<WidgetWindow>();
        last = window.get();
        return window;
    }
    std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store, std::function<void()>,
                                                       const WindowOptions& options) override {
        return makeSettingsWindow(store, options);
    }
    ActivationPolicy activationPolicy() const override { return ActivationPolicy::accessory; }
    void setActivationPolicy(ActivationPolicy) override {}
    void activateApplication() override {}
    WidgetWindow* last = nullptr;
};

QStringList menuTitles(QWidget& window) {
    QStringList titles;
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("wayruneMainMenu"));
    if (bar == nullptr)
        return titles;
    for (auto* menu : bar->actions())
        titles << menu->text();
    return titles;
}

TEST(MenuBarWindowHost, EveryWindowGetsTheMainMenuInTheCurrentLanguage) {
    qtApplication();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    int settingsOpened = 0;
    ShellActions actions;
    actions.openSettingsWindow = [&] { ++settingsOpened; };
    WidgetHost inner;
    MenuBarWindowHost host(inner, actions);
    VirtualLoop loop;
    VirtualClock clock;
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.memoryEngine = std::make_shared<FakeMemoryEngine>(loop);
    dependencies.updateService = std::make_shared<FakeUpdateService>(loop, clock);
    dependencies.permissionManager = std::make_shared<FakePermissionManager>(loop, clock);
    SettingsStoreHandle store(dependencies, SettingsCallbacks{});
    auto window = host.makeSettingsWindow(store.store(), WindowOptions{});
    QWidget& widget = *inner.last->widget;
    EXPECT_EQ(menuTitles(widget), (QStringList{"Wayrune", "Edit", "Window"}));

    auto* bar = widget.findChild<QMenuBar*>(QStringLiteral("wayruneMainMenu"));
    const auto appItems = bar->actions()[0]->menu()->actions();
    EXPECT_EQ(appItems[2]->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(appItems[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    appItems[2]->trigger();
    EXPECT_EQ(settingsOpened, 1);
    const auto windowItems = bar->actions()[2]->menu()->actions();
    EXPECT_EQ(windowItems[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    host.setMainMenu(standardMainMenu());
    EXPECT_EQ(menuTitles(widget), (QStringList{"Wayrune", "编辑", "窗口"}));
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

// Every change of a setting installs the menu again: a page scrolled to its end (where
// "Launch at login" is) must stay where it is, or the next click misses.
TEST(MenuBarWindowHost, InstallingTheMenuAgainKeepsAScrolledPageStill) {
    qtApplication();
    WidgetHost inner;
    MenuBarWindowHost host(inner, ShellActions{});
    VirtualLoop loop;
    VirtualClock clock;
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.memoryEngine = std::make_shared<FakeMemoryEngine>(loop);
    dependencies.updateService = std::make_shared<FakeUpdateService>(loop, clock);
    dependencies.permissionManager = std::make_shared<FakePermissionManager>(loop, clock);
    SettingsStoreHandle store(dependencies, SettingsCallbacks{});
    auto window = host.makeSettingsWindow(store.store(), WindowOptions{});
    QWidget& widget = *inner.last->widget;
    auto* page = new QScrollArea(&widget);
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    page->setWidget(content);
    widget.layout()->addWidget(page);
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    auto* scroll = page->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    const int bottom = scroll->value();
    ASSERT_GT(bottom, 0);
    for (int i = 0; i < 3; ++i) {
        host.setMainMenu(standardMainMenu());
        QApplication::processEvents();
    }
    EXPECT_EQ(scroll->value(), bottom);
    EXPECT_EQ(widget.findChildren<QMenuBar*>().size(), 1);
}

// The onboarding window as the program makes it, the real host under the main menu: sized
// from its layout, the menu bar above it takes no room from the footer's buttons.
TEST(MenuBarWindowHost, TheOnboardingUnderItsMenuBarHoldsEveryWidgetInEitherLanguage) {
    qtApplication();
    VirtualLoop loop;
    VirtualClock clock;
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.memoryEngine = std::make_shared<FakeMemoryEngine>(loop);
    dependencies.updateService = std::make_shared<FakeUpdateService>(loop, clock);
    dependencies.permissionManager = std::make_shared<FakePermissionManager>(loop, clock);
    SettingsStoreHandle store(dependencies, SettingsCallbacks{});
    ApplicationWindowHost inner(store.store(), loop);
    MenuBarWindowHost host(inner, ShellActions{});
    SettingsWindowController controller(store.store(), host);
    for (const auto language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        WayruneL10n::shared().setLanguage(language);
        controller.showOnboarding();
        QApplication::processEvents();
        QWidget* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("onboardingWindow") && widget->isVisible())
                window = widget;
        }
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->findChild<QMenuBar*>(QStringLiteral("wayruneMainMenu")), nullptr);
        EXPECT_EQ(widgetsOutside(*window), QStringList()) << toText(language);
        controller.closeAllForTermination();
        loop.runUntilIdle();
        QApplication::processEvents();
    }
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune::test
