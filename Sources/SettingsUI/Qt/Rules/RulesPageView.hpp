#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "SettingsUI/Qt/Rules/RuleImportSheet.hpp"
#include "SettingsUI/Qt/Rules/RulePromotionSheet.hpp"
#include "SettingsUI/RuleIcons/FaviconSource.hpp"
#include "SettingsUI/RuleIcons/RuleFaviconLoader.hpp"
#include "SettingsUI/Rules/RulesPageModel.hpp"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace wayrune {

class RuleInspectorBar;
class RuleRowDelegate;
class RulesListModel;

// What the rules page needs besides the page context; borrowed, outliving the page.
struct RulesPageServices {
    RuleApplicationResolver& applications;
    FaviconSource& favicons;
    const FileSystemProbe& probe = systemFileSystemProbe();
};

// The rules page of the settings window: the toolbar (title, export, import, reset,
// search, filter), the list of rules or its empty state, the inspector of the selected
// rule, and the promotion sheet, import sheet and reset alert. It owns the page model, so
// the page's own state lives exactly as long as the view. It draws the models and
// forwards input; it decides nothing.
class RulesPageView final : public QWidget {
    Q_OBJECT

public:
    RulesPageView(SettingsPageContext context, RulesPageServices services,
                  QWidget* parent = nullptr);
    ~RulesPageView() override;

    RulesPageModel& model() { return *model_; }

    // The parts, for tests and snapshots.
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearButton() const { return clear_; }
    QAbstractButton* filterButton(RuleFilter filter) const;
    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* resetButton() const { return reset_; }
    // The row shown while a backup is imported: a busy bar, the count and Cancel.
    QWidget* importProgressRow() const { return importRow_; }
    QLabel* importProgressLabel() const { return importLabel_; }
    QPushButton* importCancelButton() const { return importCancel_; }
    QListView* list() const { return list_; }
    RulesListModel* listModel() const { return listModel_; }
    // The empty state's title while it is shown, else null.
    QLabel* emptyTitle() const;
    RuleInspectorBar* inspector() const { return inspector_; }
    RulePromotionSheet* promotionSheet() const { return promotionSheet_; }
    RuleImportSheet* importSheet() const { return importSheet_; }
    QMessageBox* resetAlert() const { return resetAlert_; }

private:
    QWidget* buildToolbar();
    QWidget* buildContent();
    void syncLocalState();
    void reloadList();
    void syncSelection();
    void syncContent();
    void syncSheets();
    QWidget* buildImportRow();
    void syncImportProgress();

    std::unique_ptr<RulesPageModel> model_;
    std::unique_ptr<RuleFaviconLoader> favicons_;
    std::vector<Subscription> subscriptions_;

    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* reset_ = nullptr;
    QWidget* importRow_ = nullptr;
    QLabel* importLabel_ = nullptr;
    QPushButton* importCancel_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QButtonGroup* filters_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* emptySymbol_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    QListView* list_ = nullptr;
    RulesListModel* listModel_ = nullptr;
    RuleRowDelegate* delegate_ = nullptr;
    QWidget* inspectorDivider_ = nullptr;
    RuleInspectorBar* inspector_ = nullptr;
    QPointer<RulePromotionSheet> promotionSheet_;
    QPointer<RuleImportSheet> importSheet_;
    QPointer<QMessageBox> resetAlert_;
};

}  // namespace wayrune
