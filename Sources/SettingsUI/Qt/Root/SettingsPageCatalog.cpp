#include "SettingsUI/Qt/Root/SettingsPageCatalog.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Pages/FavoritesBlacklistView.hpp"
#include "SettingsUI/Qt/Pages/OnboardingView.hpp"
#include "SettingsUI/Qt/Pages/OverviewPermissionsView.hpp"
#include "SettingsUI/Qt/Pages/PreferencesView.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Qt/Theme/SettingsCard.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

namespace {

QWidget* placeholderPage(SettingsSection section, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* card = new SettingsCard(
        title(section), L10n("This page is not available in this build.", "此版本暂未提供该页面。"),
        page);
    layout->addWidget(card);
    layout->addStretch(1);
    return page;
}

QWidget* welcomePlaceholder(std::function<void()> onFinish, QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(32, 32, 32, 32);
    auto* heading = QtTheme::plainLabel(L10n("Welcome to Wayrune", "欢迎使用 Wayrune"), view);
    heading->setFont(QtTheme::font(20, QFont::Bold));
    layout->addWidget(heading);
    layout->addStretch(1);
    auto* finish = new QPushButton(QtTheme::buttonText(L10n("Get Started", "开始使用")), view);
    QObject::connect(finish, &QPushButton::clicked, view, [onFinish = std::move(onFinish)] {
        if (onFinish) {
            onFinish();
        }
    });
    layout->addWidget(finish, 0, Qt::AlignRight);
    return view;
}

}  // namespace

SettingsPageCatalog SettingsPageCatalog::standard() {
    SettingsPageCatalog catalog;
    // Pages register here: catalog.pages[SettingsSection::rules] = ...; the rules page
    // needs the application's services and is added by `registerRulesPage`.
    catalog.pages[SettingsSection::overview] = [](SettingsPageContext& context,
                                                  QWidget* parent) -> QWidget* {
        return new OverviewPermissionsView(context.store, parent);
    };
    catalog.pages[SettingsSection::favoritesAndBlacklist] = [](SettingsPageContext& context,
                                                               QWidget* parent) -> QWidget* {
        return new FavoritesBlacklistView(context, parent);
    };
    catalog.pages[SettingsSection::preferences] = [](SettingsPageContext& context,
                                                     QWidget* parent) -> QWidget* {
        return new PreferencesView(context, parent);
    };
    catalog.onboarding = [](SettingsPageContext& context, std::function<void()> onFinish,
                            QWidget* parent) -> QWidget* {
        return new OnboardingView(context.store, std::move(onFinish), parent);
    };
    return catalog;
}

QWidget* SettingsPageCatalog::makePage(SettingsSection section, SettingsPageContext& context,
                                       QWidget* parent) const {
    if (const auto found = pages.find(section); found != pages.end() && found->second) {
        return found->second(context, parent);
    }
    return placeholderPage(section, parent);
}

QWidget* SettingsPageCatalog::makeOnboarding(SettingsPageContext& context,
                                             std::function<void()> onFinish,
                                             QWidget* parent) const {
    if (onboarding) {
        return onboarding(context, std::move(onFinish), parent);
    }
    return welcomePlaceholder(std::move(onFinish), parent);
}

}  // namespace wayrune
