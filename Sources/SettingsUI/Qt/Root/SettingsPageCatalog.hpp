#pragma once

#include <functional>
#include <map>

#include "SettingsUI/Root/SettingsPageContext.hpp"
#include "SettingsUI/Store/SettingsSection.hpp"

class QWidget;

namespace wayrune {

// Builds the page of one section. The page is rebuilt, with fresh local state (search
// text, forms, sheets), every time its section is selected, and deleted when another is.
using SettingsPageFactory = std::function<QWidget*(SettingsPageContext& context, QWidget* parent)>;

// Builds the onboarding's content; the view calls `onFinish` when the user is done.
using OnboardingViewFactory = std::function<QWidget*(
    SettingsPageContext& context, std::function<void()> onFinish, QWidget* parent)>;

// Which view each section shows. A section without a factory shows a plain placeholder
// naming it.
struct SettingsPageCatalog {
    std::map<SettingsSection, SettingsPageFactory> pages;
    OnboardingViewFactory onboarding;

    // The pages of the application; each page's module adds its line here.
    static SettingsPageCatalog standard();

    // The page for `section`: its factory's, else the placeholder.
    QWidget* makePage(SettingsSection section, SettingsPageContext& context, QWidget* parent) const;
    // The onboarding's content: the factory's, else a welcome placeholder whose one button
    // finishes.
    QWidget* makeOnboarding(SettingsPageContext& context, std::function<void()> onFinish,
                            QWidget* parent) const;
};

}  // namespace wayrune
