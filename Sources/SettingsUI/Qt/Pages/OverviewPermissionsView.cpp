#include "SettingsUI/Qt/Pages/OverviewPermissionsView.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

using namespace PageWidgets;

OverviewPermissionsView::OverviewPermissionsView(SettingsStore& store, QWidget* parent)
    : QScrollArea(parent), model_(store) {
    setObjectName(QStringLiteral("overviewPermissionsPage"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rebuild();
    subscriptions_.push_back(store.changed.subscribe([this] { scheduleRebuild(); }));
    subscriptions_.push_back(
        store.subscribeSettings([this](const AppSettings&) { scheduleRebuild(); }));
}

void OverviewPermissionsView::scheduleRebuild() {
    redraw_.schedule();
}

void OverviewPermissionsView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    redraw_.pageShown();
}

void OverviewPermissionsView::rebuild() {
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(18);
    const QFont base = content->font();

    // Header: title with the status pill, the tagline, and Refresh.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(
        plainLabel(OverviewPermissionsModel::title(), RulesTheme::title2Semibold(base), content));
    titleLine->addWidget(tagPill(model_.serviceStatusPill(), content));
    titleLine->addStretch();
    titleBlock->addLayout(titleLine);
    titleBlock->addWidget(secondaryLabel(OverviewPermissionsModel::subtitle(),
                                         RulesTheme::subheadline(base), content));
    header->addLayout(titleBlock, 1);
    refreshButton_ = button(OverviewPermissionsModel::refreshTitle(), content);
    refreshButton_->setIcon(symbolIcon(OverviewPermissionsModel::refreshSymbol));
    refreshButton_->setEnabled(model_.isRefreshEnabled());
    refreshButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(refreshButton_, &QPushButton::clicked, this, [this] { model_.refresh(); });
    header->addWidget(refreshButton_, 0, Qt::AlignVCenter);
    page->addLayout(header);

    if (const auto degraded = model_.storageDegradedCard()) {
        auto* body = card(degraded->title, {}, page, content);
        body->setSpacing(6);
        body->addWidget(secondaryLabel(degraded->message, base, content));
        if (degraded->reason) {
            auto* reason =
                plainLabel(*degraded->reason, RulesTheme::captionMonospaced(base), content, true);
            QPalette palette = reason->palette();
            palette.setColor(QPalette::WindowText, color(ThemeColor::red, reason));
            reason->setPalette(palette);
            body->addWidget(reason);
        }
    }

    // Three figure cards side by side, equal widths.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    int column = 0;
    for (const auto& stat : model_.statCards()) {
        auto* holder = new QVBoxLayout;
        auto* body = card({}, {}, holder, content);
        body->setContentsMargins(14, 14, 14, 14);
        body->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->addWidget(secondaryLabel(stat.title, RulesTheme::caption(base), content, false));
        top->addStretch();
        auto* icon = new QLabel(content);
        icon->setPixmap(
            symbolPixmap(stat.symbol, 13, color(stat.tint, icon), icon->devicePixelRatioF()));
        top->addWidget(icon);
        body->addLayout(top);
        QFont valueFont = RulesTheme::title2Semibold(base);
        body->addWidget(plainLabel(stat.value, valueFont, content));
        body->addWidget(secondaryLabel(stat.footnote, RulesTheme::caption2(base), content, false));
        grid->addLayout(holder, 0, column);
        grid->setColumnStretch(column, 1);
        ++column;
    }
    page->addLayout(grid);

    auto* permissions = card(OverviewPermissionsModel::permissionsCardTitle(),
                             OverviewPermissionsModel::permissionsCardSubtitle(), page, content);
    const auto rows = model_.permissionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            permissions->addWidget(divider(content));
        }
        permissions->addWidget(permissionRow(rows[i], content));
        if (rows[i].kind == PermissionKind::automation) {
            const auto targets = model_.automationTargetPills();
            if (!targets.empty()) {
                auto* strip = new QHBoxLayout;
                strip->setContentsMargins(4, 0, 0, 0);
                strip->setSpacing(6);
                strip->addWidget(secondaryLabel(OverviewPermissionsModel::detectedLabel(),
                                                RulesTheme::caption(base), content, false));
                for (const auto& target : targets) {
                    strip->addWidget(tagPill(target, content));
                }
                strip->addStretch();
                permissions->addLayout(strip);
            }
        }
    }
    page->addStretch();

    setWidget(content);  // deletes the previous content
}

QWidget* OverviewPermissionsView::permissionRow(const PermissionRowContent& row, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(14);
    const QFont base = widget->font();

    auto* text = new QVBoxLayout;
    text->setSpacing(5);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(plainLabel(row.title, RulesTheme::bodySemibold(base), widget));
    titleLine->addWidget(tagPill(row.requirementTag, widget));
    titleLine->addWidget(tagPill({row.badge.label, row.badge.color, row.badge.symbol}, widget));
    titleLine->addStretch();
    text->addLayout(titleLine);
    text->addWidget(secondaryLabel(row.description, base, widget));
    if (!row.missing.empty()) {
        auto* missing = secondaryLabel(row.missing, base, widget);
        missing->setObjectName("permissionMissing");
        text->addWidget(missing);
    }
    layout->addLayout(text, 1);
    layout->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const PermissionKind kind = row.kind;
    if (row.showsPrimaryAction) {
        auto* primary = button(row.primaryActionTitle, widget);
        connect(primary, &QPushButton::clicked, this, [this, kind] { model_.primaryAction(kind); });
        buttons->addWidget(primary);
    }
    if (row.showsOpenSettings) {
        auto* settings = button(row.openSettingsTitle, widget);
        connect(settings, &QPushButton::clicked, this,
                [this, kind] { model_.openSystemSettings(kind); });
        buttons->addWidget(settings);
    }
    layout->addLayout(buttons);
    layout->setAlignment(buttons, Qt::AlignTop);
    return widget;
}

}  // namespace wayrune
