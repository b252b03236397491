// The store's header first: Qt's keyword macros would rewrite its signal members.
#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"
#include "WayruneApp/Qt/ApplicationWindowHost.hpp"

#include <QApplication>

#include <gtest/gtest.h>

#include "QtTestApplication.hpp"
#include "SettingsUI/Qt/Root/SettingsRootView.hpp"
#include "SettingsUI/Qt/Rules/RulesPageView.hpp"
#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

SettingsRootView* shownRootView() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (auto* root = widget->findChild<SettingsRootView*>())
            return root;
    }
    return nullptr;
}

// The application's settings window has the real rules list, not the placeholder a build
// without the page's services shows.
TEST(ApplicationWindowHost, SettingsWindowShowsTheRulesPage) {
    qtApplication();
    VirtualLoop loop;
    VirtualClock clock;
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.memoryEngine = std::make_shared<FakeMemoryEngine>(loop);
    dependencies.updateService = std::make_shared<FakeUpdateService>(loop, clock);
    dependencies.permissionManager = std::make_shared<FakePermissionManager>(loop, clock);
    SettingsStoreHandle store(dependencies, SettingsCallbacks{});
    store.store().selectedSection.set(SettingsSection::rules);

    ApplicationWindowHost host(store.store(), loop);
    auto window = host.makeSettingsWindow(store.store(), WindowOptions{});
    window->makeKeyAndOrderFront();
    auto* root = shownRootView();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->currentSection(), SettingsSection::rules);
    EXPECT_NE(qobject_cast<RulesPageView*>(root->currentPage()), nullptr);
    window->close();
    loop.runUntilIdle();
}

}  // namespace
}  // namespace wayrune::test
