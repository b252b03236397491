#include "SettingsUI/Qt/Root/SettingsRootView.hpp"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Root/BannerOverlayView.hpp"
#include "SettingsUI/Qt/Root/SidebarNavItemView.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

namespace {

// The sidebar's background: the control colour at 60 %, under the rows.
class SidebarBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Button);
        fill.setAlphaF(0.6F);
        painter.fillRect(rect(), fill);
    }
};

}  // namespace

SettingsRootView::SettingsRootView(SettingsPageContext& context, const SettingsPageCatalog& catalog,
                                   QWidget* parent)
    : QWidget(parent), context_(context), catalog_(catalog), model_(context.store) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new SidebarBackground(this);
    sidebar->setFixedWidth(sidebarWidth);
    buildSidebar(sidebar);
    row->addWidget(sidebar);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    row->addWidget(divider);

    detail_ = new QWidget(this);
    detailLayout_ = new QVBoxLayout(detail_);
    detailLayout_->setContentsMargins(0, 0, 0, 0);
    row->addWidget(detail_, 1);

    banner_ = new BannerOverlayView(detail_);
    banner_->onClose = [this] { model_.closeBanner(); };

    SettingsStore& store = context_.store;
    subscriptions_.push_back(store.selectedSection.subscribe([this](SettingsSection section) {
        refreshSidebar();
        if (section != shownSection_ || page_ == nullptr) {
            showSection(section);
        }
    }));
    subscriptions_.push_back(store.banner.subscribe([this](const auto&) { refreshBanner(); }));
    // Titles follow the interface language.
    subscriptions_.push_back(
        store.subscribeSettings([this](const AppSettings&) { refreshSidebar(); }));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && isVisible()) {
                    model_.applicationDidBecomeActive();
                }
            });

    showSection(model_.detailSection());
    refreshBanner();
}

SettingsRootView::~SettingsRootView() = default;

void SettingsRootView::buildSidebar(QWidget* sidebar) {
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(sidebarSideInset, sidebarTopInset, sidebarSideInset, 12);
    column->setSpacing(rowSpacing);
    for (const auto& item : model_.sidebarItems()) {
        auto* rowView = new SidebarNavItemView(item, sidebar);
        const SettingsSection section = item.section;
        connect(rowView, &SidebarNavItemView::clicked, this,
                [this, section] { model_.select(section); });
        column->addWidget(rowView);
        rows_.push_back(rowView);
    }
    column->addStretch(1);
}

void SettingsRootView::refreshSidebar() {
    const auto items = model_.sidebarItems();
    for (std::size_t i = 0; i < items.size() && i < rows_.size(); ++i) {
        rows_[i]->setItem(items[i]);
    }
}

void SettingsRootView::showSection(SettingsSection section) {
    // The old page goes with all its local state; the new one starts fresh.
    if (page_ != nullptr) {
        detailLayout_->removeWidget(page_);
        delete page_.data();
    }
    shownSection_ = section;
    page_ = catalog_.makePage(section, context_, detail_);
    detailLayout_->addWidget(page_);
    page_->show();
    banner_->raise();
}

void SettingsRootView::refreshBanner() {
    banner_->present(model_.banner());
}

}  // namespace wayrune
