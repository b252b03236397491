#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "SettingsUI/Qt/Pages/OverviewPermissionsView.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

QPushButton* findButton(QWidget& root, const QString& text) {
    for (auto* button : root.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TEST(OverviewPermissionsViewTest, ShowsOutsideTextPlainlyAndRedrawsAfterAClick) {
    SettingsStoreHarness h;
    h.permissions.automationTargets = {{"<b>org.evil</b>&co", PermissionGrantState::denied}};
    auto& store = h.makeStore();
    h.run(store.refreshPermissions());
    OverviewPermissionsView view(store);
    view.show();
    view.resize(900, 700);

    bool foundTarget = false;
    for (auto* label : view.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        foundTarget |= label->text() == QStringLiteral("<b>org.evil</b>&co · Denied");
    }
    EXPECT_TRUE(foundTarget);

    // Recognition is off: "Configure" switches the section; the page redraws afterwards,
    // not under the button's feet.
    auto* configure = findButton(view, QStringLiteral("Configure"));
    ASSERT_NE(configure, nullptr);
    configure->click();
    QApplication::processEvents();
    EXPECT_EQ(store.selectedSection.get(), SettingsSection::preferences);
    EXPECT_TRUE(h.permissions.requestCalls.empty());
}

TEST(OverviewPermissionsViewTest, RefreshButtonFollowsTheStoresBusyFlag) {
    SettingsStoreHarness h;
    auto& store = h.makeStore();
    OverviewPermissionsView view(store);
    view.show();
    h.permissions.reportReply.hold();
    view.refreshButton()->click();
    h.loop.runUntilIdle();
    QApplication::processEvents();
    EXPECT_FALSE(view.refreshButton()->isEnabled());

    h.permissions.reportReply.hold(false);
    h.permissions.reportReply.resolveNext(h.permissions.currentReport());
    h.loop.runUntilIdle();
    QApplication::processEvents();
    EXPECT_TRUE(view.refreshButton()->isEnabled());
}

}  // namespace
}  // namespace wayrune
