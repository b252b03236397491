#include "SettingsUI/Qt/Pages/OnboardingView.hpp"

#include <utility>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

using namespace PageWidgets;

namespace {

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QLabel* symbolLabel(std::string_view symbol, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, size, color, parent->devicePixelRatioF()));
    return label;
}

}  // namespace

OnboardingView::OnboardingView(SettingsStore& store, std::function<void()> onFinish,
                               QWidget* parent)
    : QWidget(parent), panel_(this), model_(store, panel_, std::move(onFinish)) {
    setObjectName(QStringLiteral("onboardingView"));
    setMinimumSize(620, 500);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    model_.onChange = [this] { scheduleRebuild(); };
    subscriptions_.push_back(store.changed.subscribe([this] { scheduleRebuild(); }));
    subscriptions_.push_back(
        store.subscribeSettings([this](const AppSettings&) { scheduleRebuild(); }));
    rebuild();
}

OnboardingView::~OnboardingView() {
    model_.onChange = nullptr;
    model_.disappear();
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appear();
    redraw_.pageShown();
}

// The window is no dialog, so Return reaches the default button only through here; a
// disabled one ignores it.
void OnboardingView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        primaryButton_ != nullptr && primaryButton_->isEnabled()) {
        primaryButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnboardingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappear();
}

void OnboardingView::scheduleRebuild() {
    redraw_.schedule();
}

void OnboardingView::rebuild() {
    if (content_ != nullptr) {
        content_->deleteLater();
        layout_->removeWidget(content_);
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(content_));
    column->addWidget(divider(content_));
    column->addWidget(body(content_), 1);
    column->addWidget(divider(content_));
    column->addWidget(footer(content_));
    layout_->addWidget(content_);
}

QWidget* OnboardingView::header(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(28, 16, 28, 16);
    row->setSpacing(16);
    const QColor accent = color(ThemeColor::accent, widget);
    const QColor green = color(ThemeColor::green, widget);
    const QColor faint = RulesTheme::withOpacity(color(ThemeColor::primary, widget), 0.12);
    const auto badges = model_.badges();
    for (std::size_t i = 0; i < badges.size(); ++i) {
        const OnboardingStepBadge& badge = badges[i];
        auto* item = new QHBoxLayout;
        item->setSpacing(6);
        auto* circle = new QLabel(widget);
        circle->setFixedSize(22, 22);
        circle->setAlignment(Qt::AlignCenter);
        QColor fill = faint;
        QColor mark = color(ThemeColor::secondary, widget);
        if (badge.phase == OnboardingStepBadge::Phase::done) {
            fill = green;
            circle->setPixmap(
                symbolPixmap(OnboardingModel::doneBadgeSymbol, 11, Qt::white, devicePixelRatioF()));
        } else {
            if (badge.phase == OnboardingStepBadge::Phase::active) {
                fill = accent;
                mark = Qt::white;
            }
            circle->setTextFormat(Qt::PlainText);
            circle->setText(QString::fromStdString(badge.numeral));
        }
        circle->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 11px;")
                                  .arg(rgba(fill), rgba(mark)));
        item->addWidget(circle);
        QFont titleFont = widget->font();
        titleFont.setWeight(badge.phase == OnboardingStepBadge::Phase::active
                                ? QtTheme::shownWeight(QFont::DemiBold)
                                : QFont::Normal);
        QLabel* title = badge.phase == OnboardingStepBadge::Phase::upcoming
                            ? secondaryLabel(badge.title, titleFont, widget, false)
                            : plainLabel(badge.title, titleFont, widget);
        item->addWidget(title);
        row->addLayout(item);
        if (i + 1 < badges.size()) {
            auto* connector = new QFrame(widget);
            connector->setFixedHeight(2);
            connector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connector->setStyleSheet(
                QStringLiteral("background: %1;")
                    .arg(rgba(badge.connectorAfterIsActive ? RulesTheme::withOpacity(accent, 0.6)
                                                           : faint)));
            row->addWidget(connector, 1);
        }
    }
    return widget;
}

QWidget* OnboardingView::body(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(28, 28, 28, 28);
    const QFont base = widget->font();
    const QColor accent = color(ThemeColor::accent, widget);
    const QColor green = color(ThemeColor::green, widget);

    if (model_.step() == OnboardingModel::welcomeStep) {
        column->setSpacing(20);
        auto* head = new QHBoxLayout;
        head->setSpacing(14);
        head->addWidget(symbolLabel(OnboardingModel::welcomeSymbol, 26, accent, widget));
        auto* titles = new QVBoxLayout;
        titles->setSpacing(3);
        titles->addWidget(
            plainLabel(OnboardingModel::welcomeTitle(), RulesTheme::title2Semibold(base), widget));
        titles->addWidget(secondaryLabel(OnboardingModel::welcomeSubtitle(),
                                         RulesTheme::subheadline(base), widget));
        head->addLayout(titles, 1);
        column->addLayout(head);
        for (const auto& feature : OnboardingModel::features()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(symbolLabel(feature.symbol, 16, accent, widget), 0, Qt::AlignTop);
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            text->addWidget(plainLabel(feature.title, RulesTheme::bodySemibold(base), widget));
            text->addWidget(secondaryLabel(feature.detail, RulesTheme::caption(base), widget));
            row->addLayout(text, 1);
            column->addLayout(row);
        }
    } else if (model_.step() == OnboardingModel::accessibilityStep) {
        column->setSpacing(18);
        column->addWidget(plainLabel(OnboardingModel::accessibilityTitle(),
                                     RulesTheme::title2Semibold(base), widget));
        column->addWidget(secondaryLabel(OnboardingModel::accessibilitySubtitle(),
                                         RulesTheme::subheadline(base), widget));
        auto* card = PageWidgets::card({}, {}, column, widget);
        auto* status = new QHBoxLayout;
        status->setSpacing(14);
        const bool granted = model_.accessibilityGranted();
        status->addWidget(
            symbolLabel(granted ? OnboardingModel::grantedSymbol : OnboardingModel::requestSymbol,
                        28, granted ? green : accent, widget));
        auto* statusText = new QVBoxLayout;
        statusText->setSpacing(4);
        auto* labelRow = new QHBoxLayout;
        labelRow->setSpacing(8);
        labelRow->addWidget(plainLabel(OnboardingModel::accessibilityLabel(),
                                       RulesTheme::bodySemibold(base), widget));
        const PermissionBadge badge = model_.accessibilityBadge();
        labelRow->addWidget(tagPill({badge.label, badge.color, badge.symbol}, widget));
        labelRow->addStretch();
        statusText->addLayout(labelRow);
        statusText->addWidget(
            secondaryLabel(model_.accessibilityStatusLine(), RulesTheme::caption(base), widget));
        status->addLayout(statusText, 1);
        card->addLayout(status);
        if (model_.showsPermissionButtons()) {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(10);
            auto* request = button(OnboardingModel::requestTitle(), widget);
            auto* refresh = button(OnboardingModel::refreshTitle(), widget);
            connect(request, &QPushButton::clicked, this,
                    [this] { model_.requestAccessibility(); });
            connect(refresh, &QPushButton::clicked, this, [this] { model_.refresh(); });
            buttons->addWidget(request);
            buttons->addWidget(refresh);
            buttons->addStretch();
            card->addLayout(buttons);
        }
        auto* note = new QHBoxLayout;
        note->setSpacing(8);
        note->addWidget(symbolLabel(OnboardingModel::noteSymbol, 14, green, widget));
        note->addWidget(
            secondaryLabel(OnboardingModel::noteText(), RulesTheme::caption(base), widget), 1);
        column->addLayout(note);
    } else {
        column->setSpacing(18);
        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        head->addWidget(symbolLabel(OnboardingModel::readySymbol, 32, green, widget));
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(
            plainLabel(OnboardingModel::readyTitle(), RulesTheme::title2Semibold(base), widget));
        titles->addWidget(secondaryLabel(OnboardingModel::readySubtitle(),
                                         RulesTheme::subheadline(base), widget));
        head->addLayout(titles, 1);
        column->addLayout(head);
        auto* card = PageWidgets::card(OnboardingModel::tryCardTitle(), {}, column, widget);
        for (const auto& tip : OnboardingModel::tips()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            auto* keycap = plainLabel(tip.keycap, RulesTheme::captionMonospaced(base), widget);
            keycap->setMinimumWidth(64);
            keycap->setAlignment(Qt::AlignCenter);
            keycap->setStyleSheet(
                QStringLiteral("background: %1; color: %2; border-radius: 5px; "
                               "padding: 3px 7px;")
                    .arg(rgba(RulesTheme::withOpacity(accent, 0.14)), rgba(accent)));
            row->addWidget(keycap, 0, Qt::AlignTop);
            row->addWidget(plainLabel(tip.text, base, widget, true), 1);
            card->addLayout(row);
        }
        card->addWidget(divider(widget));
        auto* demo = new QHBoxLayout;
        demo->setSpacing(12);
        auto* launch = button(OnboardingModel::demoTitle(), widget);
        launch->setObjectName(QStringLiteral("sampleSaveButton"));
        launch->setIcon(symbolIcon(OnboardingModel::demoSymbol));
        launch->setEnabled(model_.isDemoEnabled());
        connect(launch, &QPushButton::clicked, this, [this] { model_.launchSampleSaveDialog(); });
        demo->addWidget(launch);
        demo->addWidget(secondaryLabel(model_.demoCaption(), RulesTheme::caption(base), widget), 1);
        card->addLayout(demo);
    }
    column->addStretch();
    return widget;
}

QWidget* OnboardingView::footer(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(24, 14, 24, 14);
    const OnboardingFooter footer = model_.footer();
    if (footer.showsBack) {
        auto* back = button(OnboardingModel::backTitle(), widget);
        back->setAutoDefault(false);
        connect(back, &QPushButton::clicked, this, [this] { model_.back(); });
        row->addWidget(back);
    }
    row->addStretch();
    if (footer.showsSetUpLater) {
        auto* later = button(OnboardingModel::setUpLaterTitle(), widget);
        later->setAutoDefault(false);
        connect(later, &QPushButton::clicked, this, [this] { model_.setUpLater(); });
        row->addWidget(later);
    }
    primaryButton_ = button(footer.primaryTitle, widget);
    primaryButton_->setObjectName(QStringLiteral("primaryButton"));
    primaryButton_->setDefault(true);
    primaryButton_->setEnabled(footer.isPrimaryEnabled);
    connect(primaryButton_, &QPushButton::clicked, this, [this] { model_.primary(); });
    row->addWidget(primaryButton_);
    return widget;
}

}  // namespace wayrune
