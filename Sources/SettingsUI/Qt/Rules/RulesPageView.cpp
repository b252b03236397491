#include "SettingsUI/Qt/Rules/RulesPageView.hpp"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Rules/RuleImportSheet.hpp"
#include "SettingsUI/Qt/Rules/RuleInspectorBar.hpp"
#include "SettingsUI/Qt/Rules/RulePromotionSheet.hpp"
#include "SettingsUI/Qt/Rules/RuleRowDelegate.hpp"
#include "SettingsUI/Qt/Rules/RulesListModel.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

namespace {

// The search field's rounded box: the control background, outlined by a faint line.
class SearchBox final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, palette().color(QPalette::Base));
        painter.setPen(
            QPen(RulesTheme::withOpacity(palette().color(QPalette::WindowText), 0.1), 1));
        painter.drawPath(path);
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* toolbarButton(std::string_view symbol, const std::string& text, QWidget* parent) {
    auto* button = new QPushButton(symbolIcon(symbol), QtTheme::buttonText(text), parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

}  // namespace

RulesPageView::RulesPageView(SettingsPageContext context, RulesPageServices services,
                             QWidget* parent)
    : QWidget(parent),
      model_(std::make_unique<RulesPageModel>(context, services.applications, services.probe)),
      favicons_(std::make_unique<RuleFaviconLoader>(context.store.mainLoop(), services.favicons)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar());
    layout->addWidget(buildImportRow());
    layout->addWidget(divider(this));
    layout->addWidget(buildContent(), 1);

    SettingsStore& store = context.store;
    subscriptions_.push_back(model_->changed.subscribe([this] { syncLocalState(); }));
    subscriptions_.push_back(
        store.rules.subscribe([this](const std::vector<MemoryRule>&) { reloadList(); }));
    subscriptions_.push_back(
        store.selectedRuleID.subscribe([this](const std::optional<Uuid>&) { syncSelection(); }));
    subscriptions_.push_back(store.importProgress.subscribe(
        [this](const std::optional<std::int64_t>&) { syncImportProgress(); }));
    subscriptions_.push_back(favicons_->faviconLoaded.subscribe(
        [this](const std::string&) { list_->viewport()->update(); }));
    syncLocalState();
    syncImportProgress();
}

RulesPageView::~RulesPageView() {
    // The list's delegate and model read the page model while they are torn down.
    subscriptions_.clear();
    for (QWidget* sheet :
         {static_cast<QWidget*>(promotionSheet_.data()), static_cast<QWidget*>(importSheet_.data()),
          static_cast<QWidget*>(resetAlert_.data())}) {
        if (sheet != nullptr) {
            sheet->disconnect(this);
            delete sheet;
        }
    }
    delete list_;
    list_ = nullptr;
}

QWidget* RulesPageView::buildToolbar() {
    auto* toolbar = new QWidget(this);
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    QLabel* title = plainLabel(QtTheme::toQString(RulesPageTexts::title()), toolbar);
    title->setFont(RulesTheme::title2Semibold(font()));
    titles->addWidget(title);
    QLabel* subtitle = plainLabel(QtTheme::toQString(RulesPageTexts::subtitle()), toolbar);
    subtitle->setWordWrap(true);
    subtitle->setFont(RulesTheme::subheadline(font()));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    header->addSpacing(12);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    export_ = toolbarButton("square.and.arrow.up", RulesPageTexts::exportButton(), toolbar);
    import_ = toolbarButton("square.and.arrow.down", RulesPageTexts::importButton(), toolbar);
    reset_ = toolbarButton("trash", RulesPageTexts::resetButton(), toolbar);
    connect(export_, &QPushButton::clicked, this, [this] { model_->exportJSON(); });
    connect(import_, &QPushButton::clicked, this, [this] { model_->openImportSheet(); });
    connect(reset_, &QPushButton::clicked, this, [this] { model_->requestReset(); });
    actions->addWidget(export_);
    actions->addWidget(import_);
    actions->addWidget(reset_);
    header->addLayout(actions);
    header->setAlignment(actions, Qt::AlignTop);
    column->addLayout(header);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    auto* box = new SearchBox(toolbar);
    box->setMinimumWidth(180);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 6, 10, 6);
    boxRow->setSpacing(6);
    auto* glass = new QLabel(box);
    glass->setPixmap(symbolPixmap("magnifyingglass", 14,
                                  RulesTheme::color(ThemeColor::secondary, palette()),
                                  devicePixelRatioF()));
    boxRow->addWidget(glass);
    search_ = new QLineEdit(box);
    search_->setFrame(false);
    search_->setPlaceholderText(QtTheme::toQString(RulesPageTexts::searchPlaceholder()));
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setSearchQuery(text.toStdString()); });
    boxRow->addWidget(search_, 1);
    clear_ = new QToolButton(box);
    clear_->setAutoRaise(true);
    clear_->setIcon(symbolIcon("xmark.circle.fill"));
    connect(clear_, &QToolButton::clicked, this, [this] { model_->clearSearch(); });
    boxRow->addWidget(clear_);
    searchRow->addWidget(box, 1);

    auto* segments = new QWidget(toolbar);
    segments->setAccessibleName(QtTheme::toQString(RulesPageTexts::filterLabel()));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    filters_ = new QButtonGroup(this);
    filters_->setExclusive(true);
    for (RuleFilter filter : allCases<RuleFilter>()) {
        auto* segment = new QToolButton(segments);
        segment->setText(QtTheme::buttonText(label(filter)));
        segment->setCheckable(true);
        filters_->addButton(segment, static_cast<int>(filter));
        segmentRow->addWidget(segment);
    }
    connect(filters_, &QButtonGroup::idClicked, this,
            [this](int id) { model_->setFilter(static_cast<RuleFilter>(id)); });
    segments->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    searchRow->addWidget(segments);
    column->addLayout(searchRow);
    return toolbar;
}

QWidget* RulesPageView::buildContent() {
    content_ = new QStackedWidget(this);

    emptyState_ = new QWidget(content_);
    auto* empty = new QVBoxLayout(emptyState_);
    empty->addStretch();
    emptySymbol_ = new QLabel(emptyState_);
    emptySymbol_->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptySymbol_);
    emptyTitle_ = plainLabel({}, emptyState_);
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyTitle_->setFont(RulesTheme::title2Semibold(font()));
    empty->addWidget(emptyTitle_);
    emptyDescription_ = plainLabel({}, emptyState_);
    emptyDescription_->setAlignment(Qt::AlignCenter);
    emptyDescription_->setWordWrap(true);
    emptyDescription_->setForegroundRole(QPalette::PlaceholderText);
    empty->addWidget(emptyDescription_);
    empty->addStretch();
    content_->addWidget(emptyState_);

    auto* listed = new QWidget(content_);
    auto* column = new QVBoxLayout(listed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list_ = new QListView(listed);
    listModel_ = new RulesListModel(*model_, list_);
    delegate_ = new RuleRowDelegate(*listModel_, *favicons_, list_);
    list_->setModel(listModel_);
    list_->setItemDelegate(delegate_);
    list_->setUniformItemSizes(true);
    // Laid out a batch at a time between events: the view looks at every row when it lays
    // out, and a million rules in one pass kept the window from answering for a tenth of a
    // second. A list of this many rows or fewer is laid out at once.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(10'000);
    list_->setMouseTracking(true);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(list_, 1);
    inspectorDivider_ = divider(listed);
    column->addWidget(inspectorDivider_);
    inspector_ = new RuleInspectorBar(listed);
    connect(inspector_, &RuleInspectorBar::actionTriggered, this,
            [this](RuleInspectorAction action) {
                if (auto rule = model_->selectedRule()) {
                    model_->perform(action, *rule);
                }
            });
    column->addWidget(inspector_);
    content_->addWidget(listed);
    return content_;
}

QAbstractButton* RulesPageView::filterButton(RuleFilter filter) const {
    return filters_->button(static_cast<int>(filter));
}

QLabel* RulesPageView::emptyTitle() const {
    return content_->currentWidget() == emptyState_ ? emptyTitle_ : nullptr;
}

QWidget* RulesPageView::buildImportRow() {
    importRow_ = new QWidget(this);
    importRow_->setObjectName(QStringLiteral("importProgressRow"));
    auto* row = new QHBoxLayout(importRow_);
    row->setContentsMargins(20, 0, 20, 10);
    row->setSpacing(10);
    auto* bar = new QProgressBar(importRow_);
    bar->setRange(0, 0);  // the number of records is known only at the end
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    row->addWidget(bar);
    importLabel_ = plainLabel(QString(), importRow_);
    row->addWidget(importLabel_, 1);
    importCancel_ = new QPushButton(QtTheme::buttonText(L10n("Cancel", "取消")), importRow_);
    connect(importCancel_, &QPushButton::clicked, this, [this] { model_->stopImport(); });
    row->addWidget(importCancel_);
    importRow_->hide();
    return importRow_;
}

void RulesPageView::syncImportProgress() {
    const auto text = model_->importProgressText();
    importRow_->setVisible(text.has_value());
    import_->setEnabled(!text.has_value());
    if (text) {
        importLabel_->setText(QtTheme::toQString(*text));
    }
}

void RulesPageView::syncLocalState() {
    const QString query = QtTheme::toQString(model_->searchQuery());
    if (search_->text() != query) {
        search_->setText(query);
    }
    clear_->setVisible(model_->showsClearButton());
    if (QAbstractButton* segment = filterButton(model_->filter()); !segment->isChecked()) {
        segment->setChecked(true);
    }
    reloadList();
    syncSheets();
}

void RulesPageView::reloadList() {
    // A reload after a pin or delete keeps the list where the user was.
    const int scrolled = list_->verticalScrollBar()->value();
    listModel_->reload();
    list_->verticalScrollBar()->setValue(scrolled);
    syncContent();
}

void RulesPageView::syncSelection() {
    listModel_->repaintRows();
    syncContent();
}

void RulesPageView::syncContent() {
    if (auto empty = model_->emptyState()) {
        emptySymbol_->setPixmap(symbolPixmap(empty->symbolName, 48,
                                             RulesTheme::color(ThemeColor::secondary, palette()),
                                             devicePixelRatioF()));
        emptyTitle_->setText(QtTheme::toQString(empty->title));
        emptyDescription_->setText(QtTheme::toQString(empty->description));
        content_->setCurrentWidget(emptyState_);
        return;
    }
    content_->setCurrentIndex(1);
    const auto inspector = model_->inspector();
    inspectorDivider_->setVisible(inspector.has_value());
    inspector_->setVisible(inspector.has_value());
    if (inspector) {
        inspector_->display(*inspector);
    }
}

void RulesPageView::syncSheets() {
    if (auto sheet = model_->promotionSheet(); sheet && !promotionSheet_) {
        promotionSheet_ =
            new RulePromotionSheet(*sheet, QtTheme::toQString(model_->prefixInput()), this);
        promotionSheet_->setAttribute(Qt::WA_DeleteOnClose);
        promotionSheet_->setWindowModality(Qt::WindowModal);
        connect(promotionSheet_, &RulePromotionSheet::prefixEdited, this,
                [this](const QString& text) { model_->setPrefixInput(text.toStdString()); });
        connect(promotionSheet_, &QDialog::accepted, this, [this] { model_->confirmPromotion(); });
        connect(promotionSheet_, &QDialog::rejected, this, [this] { model_->cancelPromotion(); });
        promotionSheet_->open();
    } else if (!sheet && promotionSheet_) {
        promotionSheet_->disconnect(this);
        promotionSheet_->close();
    }

    if (model_->showingImportSheet() && !importSheet_) {
        importSheet_ = new RuleImportSheet(RulesPageTexts::importSheet(),
                                           model_->selectedImportStrategy(), this);
        importSheet_->setAttribute(Qt::WA_DeleteOnClose);
        importSheet_->setWindowModality(Qt::WindowModal);
        connect(importSheet_, &RuleImportSheet::strategyChosen, this,
                [this](ImportStrategy strategy) { model_->setSelectedImportStrategy(strategy); });
        connect(importSheet_, &QDialog::accepted, this, [this] { model_->chooseImportFile(); });
        connect(importSheet_, &QDialog::rejected, this, [this] { model_->cancelImport(); });
        importSheet_->open();
    } else if (!model_->showingImportSheet() && importSheet_) {
        importSheet_->disconnect(this);
        importSheet_->close();
    }

    if (model_->showingResetConfirm() && !resetAlert_) {
        const RulesPageTexts::ResetAlert texts = RulesPageTexts::resetAlert();
        resetAlert_ = new QMessageBox(QMessageBox::Warning, QtTheme::toQString(texts.title),
                                      QtTheme::toQString(texts.title), QMessageBox::NoButton, this);
        resetAlert_->setTextFormat(Qt::PlainText);
        resetAlert_->setInformativeText(QtTheme::toQString(texts.message));
        resetAlert_->setAttribute(Qt::WA_DeleteOnClose);
        resetAlert_->setWindowModality(Qt::WindowModal);
        QPushButton* cancel =
            resetAlert_->addButton(QtTheme::buttonText(texts.cancel), QMessageBox::RejectRole);
        QPushButton* confirm = resetAlert_->addButton(QtTheme::buttonText(texts.confirm),
                                                      QMessageBox::DestructiveRole);
        resetAlert_->setDefaultButton(cancel);
        resetAlert_->setEscapeButton(cancel);
        connect(resetAlert_, &QMessageBox::buttonClicked, this,
                [this, confirm](QAbstractButton* b) {
                    if (b == confirm) {
                        model_->confirmReset();
                    } else {
                        model_->cancelReset();
                    }
                });
        resetAlert_->open();
    } else if (!model_->showingResetConfirm() && resetAlert_) {
        resetAlert_->disconnect(this);
        resetAlert_->close();
    }
}

}  // namespace wayrune
