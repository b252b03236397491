#include "SettingsUI/Qt/Pages/PreferencesView.hpp"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Pages/PageWidgets.hpp"
#include "SettingsUI/Qt/Pages/RecognitionConsentDialog.hpp"
#include "SettingsUI/Qt/Pages/SoftwareUpdateCard.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"

namespace wayrune {

using namespace PageWidgets;

namespace {

// A pop-up picker over the model's options; choosing one calls `choose` with its value.
template <typename Value>
QComboBox* picker(const PreferencePickerRow<Value>& row, QWidget* parent,
                  std::function<void(Value)> choose) {
    auto* box = new QComboBox(parent);
    box->setFixedWidth(170);
    box->setAccessibleName(QtTheme::toQString(row.accessibleLabel));
    for (const auto& option : row.options) {
        box->addItem(QtTheme::toQString(option.title));
    }
    QObject::connect(box, &QComboBox::activated, parent, [options = row.options, choose](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < options.size()) {
            choose(options[static_cast<std::size_t>(i)].value);
        }
    });
    return box;
}

template <typename Value>
void selectValue(QComboBox* box, const PreferencePickerRow<Value>& row) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(-1);
    for (std::size_t i = 0; i < row.options.size(); ++i) {
        if (row.options[i].value == row.selected) {
            box->setCurrentIndex(static_cast<int>(i));
        }
    }
}

QHBoxLayout* textRow(const std::string& title, const std::string& subtitle, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(plainLabel(title, RulesTheme::bodySemibold(parent->font()), parent, true));
    text->addWidget(secondaryLabel(subtitle, RulesTheme::caption(parent->font()), parent));
    row->addLayout(text, 1);
    row->addSpacing(12);
    return row;
}

}  // namespace

PreferencesView::PreferencesView(SettingsPageContext context, QWidget* parent)
    : QScrollArea(parent), context_(context), store_(context.store), model_(context.store) {
    setObjectName(QStringLiteral("preferencesPage"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    rebuild();
    subscriptions_.push_back(store_.changed.subscribe([this] { scheduleSync(); }));
    subscriptions_.push_back(
        store_.subscribeSettings([this](const AppSettings&) { scheduleSync(); }));
}

PreferencesView::~PreferencesView() = default;

QCheckBox* PreferencesView::addToggle(const PreferenceToggleRow& row, QLayout* into,
                                      QWidget* parent) {
    auto* line = textRow(row.title, row.subtitle, parent);
    auto* toggle = new QCheckBox(parent);
    toggle->setAccessibleName(QtTheme::toQString(row.title));
    const auto field = row.field;
    connect(toggle, &QCheckBox::toggled, this,
            [this, field](bool on) { model_.setToggle(field, on); });
    line->addWidget(toggle, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(into)->addLayout(line);
    syncers_.push_back([this, toggle, field] {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(store_.settings().*field);
    });
    return toggle;
}

void PreferencesView::rebuild() {
    syncers_.clear();
    builtLanguage_ = store_.settings().appLanguage;
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(18);
    const QFont base = content->font();

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(
        plainLabel(PreferencesModel::title(), RulesTheme::title2Semibold(base), content));
    header->addWidget(
        secondaryLabel(PreferencesModel::subtitle(), RulesTheme::subheadline(base), content));
    page->addLayout(header);

    // Path memory and auto-jump.
    auto* memory = card(PreferencesModel::pathMemoryCardTitle(),
                        PreferencesModel::pathMemoryCardSubtitle(), page, content);
    for (const auto& row : model_.pathMemoryToggles()) {
        addToggle(row, memory, content);
        memory->addWidget(divider(content));
    }
    auto* guardLine = textRow(PreferencesModel::typingGuardTitle(),
                              PreferencesModel::typingGuardSubtitle(), content);
    auto* guardValue = plainLabel({}, RulesTheme::bodySemibold(base), content);
    guardValue->setFixedWidth(58);
    guardValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardLine->addWidget(guardValue);
    memory->addLayout(guardLine);
    auto* slider = new QSlider(Qt::Horizontal, content);
    slider->setRange(0, PreferencesModel::typingGuardPositions - 1);
    slider->setObjectName(QStringLiteral("typingGuardSlider"));
    connect(slider, &QSlider::valueChanged, this,
            [this](int position) { model_.setTypingGuardPosition(position); });
    memory->addWidget(slider);
    syncers_.push_back([this, slider, guardValue] {
        guardValue->setText(QtTheme::toQString(model_.typingGuardValueLabel()));
        // Left alone while dragged: the handle already stands where the value came from.
        if (!slider->isSliderDown()) {
            const QSignalBlocker blocker(slider);
            slider->setValue(model_.typingGuardPosition());
        }
    });

    // Floating bar.
    auto* bar = card(PreferencesModel::floatingBarCardTitle(),
                     PreferencesModel::floatingBarCardSubtitle(), page, content);
    addToggle(model_.showHUDToggle(), bar, content);
    auto* note =
        plainLabel(PreferencesModel::floatingBarNote(), RulesTheme::caption(base), content, true);
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, color(ThemeColor::orange, note));
    note->setPalette(notePalette);
    bar->addWidget(note);
    syncers_.push_back([this, note] { note->setVisible(model_.showsFloatingBarNote()); });
    bar->addWidget(divider(content));
    {
        const auto edges = model_.hudEdgePicker();
        auto* line = textRow(edges.title, edges.subtitle, content);
        auto* box = picker<AppSettings::HUDEdge>(edges, content,
                                                 [this](auto edge) { model_.setHUDEdge(edge); });
        line->addWidget(box);
        bar->addLayout(line);
        syncers_.push_back([this, box] { selectValue(box, model_.hudEdgePicker()); });
    }
    bar->addWidget(divider(content));
    {
        const auto limits = model_.recentFolderLimitPicker();
        auto* line = textRow(limits.title, limits.subtitle, content);
        auto* box = picker<std::int64_t>(
            limits, content, [this](auto limit) { model_.setRecentFolderLimit(limit); });
        line->addWidget(box);
        bar->addLayout(line);
        syncers_.push_back([this, box] { selectValue(box, model_.recentFolderLimitPicker()); });
    }

    // Messenger recognition.
    auto* recognition = card(PreferencesModel::recognitionCardTitle(),
                             PreferencesModel::recognitionCardSubtitle(), page, content);
    {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(8);
        // The title takes the line's room and wraps only when that is not enough; beside a
        // stretch it would be squeezed to its narrowest and break into several lines.
        titleLine->addWidget(plainLabel(PreferencesModel::recognitionTitle(),
                                        RulesTheme::bodySemibold(base), content, true),
                             1);
        titleLine->addWidget(
            tagPill({PreferencesModel::recognitionTag(), ThemeColor::secondary, {}}, content), 0,
            Qt::AlignTop);
        column->addLayout(titleLine);
        column->addWidget(secondaryLabel(PreferencesModel::recognitionExplanation(),
                                         RulesTheme::caption(base), content));
        line->addLayout(column, 1);
        line->addSpacing(12);
        auto* toggle = new QCheckBox(content);
        toggle->setObjectName(QStringLiteral("recognitionSwitch"));
        toggle->setAccessibleName(QtTheme::toQString(PreferencesModel::recognitionTitle()));
        connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
            model_.setRecognition(on);
            presentConsentIfAsked();
            scheduleSync();  // the switch shows the setting, not the click
        });
        line->addWidget(toggle, 0, Qt::AlignTop);
        recognition->addLayout(line);
        syncers_.push_back([this, toggle] {
            const QSignalBlocker blocker(toggle);
            toggle->setChecked(model_.isRecognitionOn());
        });
    }
    auto* screenDivider = divider(content);
    recognition->addWidget(screenDivider);
    auto* screenRow = new QWidget(content);
    auto* screenLine = new QHBoxLayout(screenRow);
    screenLine->setContentsMargins(0, 0, 0, 0);
    screenLine->setSpacing(10);
    screenLine->addWidget(secondaryLabel(PreferencesModel::screenRecordingLabel(),
                                         RulesTheme::caption(base), screenRow, false));
    auto* badgeHolder = new QHBoxLayout;
    screenLine->addLayout(badgeHolder);
    screenLine->addStretch();
    auto* grant = button(PreferencesModel::grantAccessTitle(), screenRow);
    connect(grant, &QPushButton::clicked, this, [this] { model_.requestScreenRecording(); });
    screenLine->addWidget(grant);
    recognition->addWidget(screenRow);
    syncers_.push_back([this, screenDivider, screenRow, badgeHolder, grant] {
        const bool shown = model_.showsScreenRecordingRow();
        screenDivider->setVisible(shown);
        screenRow->setVisible(shown);
        while (auto* item = badgeHolder->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const PermissionBadge badge = model_.screenRecordingBadge();
        badgeHolder->addWidget(tagPill({badge.label, badge.color, badge.symbol}, screenRow));
        grant->setVisible(model_.showsScreenRecordingButtons());
    });

    // General.
    auto* general = card(PreferencesModel::generalCardTitle(), {}, page, content);
    {
        const auto languages = model_.languagePicker();
        auto* line = textRow(languages.title, languages.subtitle, content);
        auto* box = picker<AppLanguage>(languages, content,
                                        [this](auto language) { model_.setLanguage(language); });
        line->addWidget(box);
        general->addLayout(line);
        syncers_.push_back([this, box] { selectValue(box, model_.languagePicker()); });
    }
    for (const auto& row : model_.generalToggles()) {
        general->addWidget(divider(content));
        addToggle(row, general, content);
    }
    page->addWidget(new SoftwareUpdateCard(context_, content));
    page->addStretch();

    setWidget(content);  // deletes the previous content
    sync();
}

void PreferencesView::scheduleSync() {
    redraw_.schedule();
}

// A change of language rebuilds the page; any other change refreshes its controls.
void PreferencesView::redraw() {
    if (store_.settings().appLanguage != builtLanguage_) {
        rebuild();
    } else {
        sync();
    }
}

void PreferencesView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    redraw_.pageShown();
}

void PreferencesView::sync() {
    for (const auto& syncer : syncers_) {
        syncer();
    }
}

void PreferencesView::presentConsentIfAsked() {
    if (!model_.isShowingConsent() || consentSheet_ != nullptr) {
        return;
    }
    consentSheet_ = new RecognitionConsentDialog(this);
    consentSheet_->setWindowModality(Qt::WindowModal);
    connect(consentSheet_, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) {
            model_.acceptConsent();
        } else {
            model_.declineConsent();
        }
        consentSheet_->deleteLater();
        consentSheet_ = nullptr;
        scheduleSync();
    });
    consentSheet_->open();
}

}  // namespace wayrune
