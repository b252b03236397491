#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Store/SettingsSection.hpp"
#include "SettingsUI/Store/StatusBanner.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"

namespace wayrune {

class SettingsStore;

// One row of the sidebar.
struct SidebarNavItem {
    SettingsSection section = SettingsSection::overview;
    std::string title;
    std::string_view symbolName;
    bool isSelected = false;

    bool operator==(const SidebarNavItem&) const = default;
};

// How the banner is drawn: its tint, symbol and text.
struct BannerPresentation {
    ThemeColor tint = ThemeColor::accent;
    std::string_view symbolName;
    std::string message;

    bool operator==(const BannerPresentation&) const = default;
};

ThemeColor bannerTint(StatusBanner::Style style);
std::string_view bannerSymbolName(StatusBanner::Style style);

// What the settings window's root view shows: the sidebar rows, the page of the selected
// section and the banner. It reads and writes the store; the view draws it and forwards
// clicks and the application's activation. Main thread only; the store must outlive it.
class SettingsRootModel {
public:
    // The close button of the banner.
    static constexpr std::string_view bannerCloseSymbolName = "xmark";

    explicit SettingsRootModel(SettingsStore& store) : store_(store) {}

    // One row per section in sidebar order; the selected section's row is marked.
    std::vector<SidebarNavItem> sidebarItems() const;
    // A click on a row.
    void select(SettingsSection section);
    // The section whose page fills the detail area.
    SettingsSection detailSection() const;
    // The banner, while the store shows one.
    std::optional<BannerPresentation> banner() const;
    // The banner's close button: clears it at once and cancels its dismissal.
    void closeBanner();
    // The application became active again (the user may have changed a permission in the
    // system settings): starts a refresh of the permission report.
    void applicationDidBecomeActive();

    SettingsStore& store() const { return store_; }

private:
    SettingsStore& store_;
};

}  // namespace wayrune
