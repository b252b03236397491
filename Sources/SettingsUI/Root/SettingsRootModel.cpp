#include "SettingsUI/Root/SettingsRootModel.hpp"

#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

ThemeColor bannerTint(StatusBanner::Style style) {
    switch (style) {
        case StatusBanner::Style::info:
            return ThemeColor::accent;
        case StatusBanner::Style::success:
            return ThemeColor::green;
        case StatusBanner::Style::warning:
            return ThemeColor::orange;
        case StatusBanner::Style::error:
            return ThemeColor::red;
    }
    return ThemeColor::accent;
}

std::string_view bannerSymbolName(StatusBanner::Style style) {
    switch (style) {
        case StatusBanner::Style::info:
            return "info.circle.fill";
        case StatusBanner::Style::success:
            return "checkmark.circle.fill";
        case StatusBanner::Style::warning:
            return "exclamationmark.triangle.fill";
        case StatusBanner::Style::error:
            return "xmark.octagon.fill";
    }
    return {};
}

std::vector<SidebarNavItem> SettingsRootModel::sidebarItems() const {
    std::vector<SidebarNavItem> items;
    for (const auto section : allSettingsSections()) {
        items.push_back({section, title(section), symbolName(section),
                         section == store_.selectedSection.get()});
    }
    return items;
}

void SettingsRootModel::select(SettingsSection section) {
    store_.selectedSection = section;
}

SettingsSection SettingsRootModel::detailSection() const {
    return store_.selectedSection.get();
}

std::optional<BannerPresentation> SettingsRootModel::banner() const {
    const auto& shown = store_.banner.get();
    if (!shown) {
        return std::nullopt;
    }
    return BannerPresentation{bannerTint(shown->style), bannerSymbolName(shown->style),
                              shown->message};
}

void SettingsRootModel::closeBanner() {
    store_.dismissBanner();
}

void SettingsRootModel::applicationDidBecomeActive() {
    store_.start(store_.refreshPermissions());
}

}  // namespace wayrune
