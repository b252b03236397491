#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "SettingsUI/Qt/Root/SettingsPageCatalog.hpp"
#include "SettingsUI/Root/SettingsRootModel.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QVBoxLayout;

namespace wayrune {

class BannerOverlayView;
class SidebarNavItemView;

// The whole content of the settings window: the sidebar of sections on the left, a thin
// divider, and the selected section's page with the status banner floating over its
// bottom. The page is rebuilt whenever another section is selected. While the view is
// shown, the application becoming active refreshes the permission report. Main thread
// only; the context and the catalogue's factories must outlive the view.
class SettingsRootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 268;
    static constexpr int rowSpacing = 4;
    static constexpr int sidebarSideInset = 12;
    static constexpr int sidebarTopInset = 16;

    SettingsRootView(SettingsPageContext& context, const SettingsPageCatalog& catalog,
                     QWidget* parent = nullptr);
    ~SettingsRootView() override;

    SettingsRootModel& model() { return model_; }
    // The page shown now, and the section it belongs to.
    QWidget* currentPage() const { return page_; }
    SettingsSection currentSection() const { return shownSection_; }
    const std::vector<SidebarNavItemView*>& sidebarRows() const { return rows_; }
    BannerOverlayView* bannerOverlay() const { return banner_; }

private:
    void buildSidebar(QWidget* sidebar);
    void refreshSidebar();
    void showSection(SettingsSection section);
    void refreshBanner();

    SettingsPageContext& context_;
    const SettingsPageCatalog& catalog_;
    SettingsRootModel model_;
    std::vector<SidebarNavItemView*> rows_;
    QWidget* detail_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QPointer<QWidget> page_;
    SettingsSection shownSection_ = SettingsSection::overview;
    BannerOverlayView* banner_ = nullptr;
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
