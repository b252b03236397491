#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "SettingsUI/Qt/Root/BannerOverlayView.hpp"
#include "SettingsUI/Qt/Root/SettingsRootView.hpp"
#include "SettingsUI/Qt/Root/SidebarNavItemView.hpp"
#include "Support/SettingsUI/SettingsPageHarness.hpp"

namespace wayrune {
namespace {

class SettingsRootViewTest : public ::testing::Test {
protected:
    SettingsPageHarness h;
    SettingsPageCatalog catalog = SettingsPageCatalog::standard();
    SettingsRootView view{h.context(), catalog};

    void SetUp() override {
        view.resize(980, 660);
        view.show();
        QApplication::processEvents();
    }
    SettingsStore& store() { return *h.store; }
};

// Selected, a row's title is bold and wider: each must still fit whole, in both languages.
TEST_F(SettingsRootViewTest, EverySidebarTitleFitsWholeWhenSelected) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        store().updateSettings([language](AppSettings& s) { s.appLanguage = language; });
        for (const SettingsSection section :
             {SettingsSection::overview, SettingsSection::rules,
              SettingsSection::favoritesAndBlacklist, SettingsSection::preferences}) {
            store().selectedSection = section;
            QApplication::processEvents();
            for (const SidebarNavItemView* row : view.sidebarRows()) {
                if (row->item().isSelected) {
                    EXPECT_LE(row->sizeHint().width(), row->width()) << row->item().title;
                }
            }
        }
    }
    store().updateSettings([](AppSettings& s) { s.appLanguage = AppLanguage::english; });
}

TEST_F(SettingsRootViewTest, SidebarShowsEverySectionAndAClickAnywhereInARowSelectsIt) {
    ASSERT_EQ(view.sidebarRows().size(), 4U);
    EXPECT_TRUE(view.sidebarRows()[0]->item().isSelected);
    EXPECT_EQ(view.sidebarRows()[0]->width(), SettingsRootView::sidebarWidth - 24);

    auto* rules = view.sidebarRows()[1];
    const QPointF emptyPart(rules->width() - 4, rules->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, emptyPart, rules->mapToGlobal(emptyPart),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, emptyPart, rules->mapToGlobal(emptyPart),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rules, &press);
    QApplication::sendEvent(rules, &release);

    EXPECT_EQ(store().selectedSection.get(), SettingsSection::rules);
    EXPECT_TRUE(view.sidebarRows()[1]->item().isSelected);
    EXPECT_FALSE(view.sidebarRows()[0]->item().isSelected);
    EXPECT_EQ(view.currentSection(), SettingsSection::rules);
}

TEST_F(SettingsRootViewTest, EverySectionSwitchBuildsAFreshPageAndReselectingKeepsIt) {
    QPointer<QWidget> overview = view.currentPage();
    ASSERT_NE(overview, nullptr);
    store().selectedSection = SettingsSection::overview;  // same section: the page stays
    EXPECT_EQ(view.currentPage(), overview.data());

    store().selectedSection = SettingsSection::preferences;
    EXPECT_EQ(overview, nullptr) << "the old page and its local state are gone";
    QPointer<QWidget> preferences = view.currentPage();
    store().selectedSection = SettingsSection::overview;
    store().selectedSection = SettingsSection::preferences;
    EXPECT_EQ(preferences, nullptr);
    EXPECT_NE(view.currentPage(), nullptr);
}

TEST_F(SettingsRootViewTest, TitlesFollowTheInterfaceLanguage) {
    store().updateSettings([](AppSettings& s) { s.appLanguage = AppLanguage::simplifiedChinese; });
    EXPECT_EQ(view.sidebarRows()[3]->item().title, "偏好与 IM 识别");
    EXPECT_EQ(view.sidebarRows()[3]->accessibleName(), QStringLiteral("偏好与 IM 识别"));
}

TEST_F(SettingsRootViewTest, TheBannerShowsAsPlainTextAndItsCloseButtonDismissesIt) {
    store().showBanner(StatusBanner::Style::error, "Failed: <b>R&D</b>");
    auto* banner = view.bannerOverlay();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->displayedMessage(), QStringLiteral("Failed: <b>R&D</b>"));
    EXPECT_EQ(banner->accessibleName(), QStringLiteral("Failed: <b>R&D</b>"))
        << "what a screen reader reads";

    const QPointF close = banner->closeButtonRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, close, banner->mapToGlobal(close), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(banner, &press);
    EXPECT_FALSE(store().banner->has_value());
    EXPECT_TRUE(banner->accessibleName().isEmpty());
    EXPECT_EQ(h.loop.pendingTimers(), 0U) << "its automatic dismissal was cancelled";
}

TEST_F(SettingsRootViewTest, ABannerSlidesInAtTheBottomAndLeavesWhenItsTimeIsUp) {
    store().showBanner(StatusBanner::Style::success, "Saved");
    auto* banner = view.bannerOverlay();
    banner->settle();
    const QWidget* page = banner->parentWidget();
    EXPECT_EQ(banner->geometry().bottom() + 1 -
                  (BannerOverlayView::shadowRadius + BannerOverlayView::shadowOffset),
              page->height() - BannerOverlayView::bottomInset);

    h.loop.advance(SettingsStore::bannerDismissDelay);
    EXPECT_FALSE(store().banner->has_value());
    EXPECT_TRUE(banner->isVisible()) << "still fading out";
    banner->settle();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(SettingsRootViewTest, ABannerFitsThePageWidthUpToItsMaximumAndCutsAfterTwoLines) {
    std::string longMessage;
    for (int i = 0; i < 60; ++i) {
        longMessage += "word" + std::to_string(i) + " ";
    }
    store().showBanner(StatusBanner::Style::info, longMessage);
    auto* banner = view.bannerOverlay();
    banner->setPresence(1.0);
    const QStringList lines = banner->displayedMessage().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));

    const int pageWidth = view.width() - SettingsRootView::sidebarWidth - 1;
    const int panelWidth =
        banner->width() - 2 * (BannerOverlayView::shadowRadius + BannerOverlayView::shadowOffset);
    EXPECT_EQ(panelWidth, std::min(pageWidth - 2 * BannerOverlayView::sideInset,
                                   BannerOverlayView::maximumWidth));
}

}  // namespace
}  // namespace wayrune
