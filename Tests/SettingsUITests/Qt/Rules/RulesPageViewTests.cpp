#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "SettingsUI/Qt/Rules/ElidedLabel.hpp"
#include "SettingsUI/Qt/Rules/RuleImportSheet.hpp"
#include "SettingsUI/Qt/Rules/RuleInspectorBar.hpp"
#include "SettingsUI/Qt/Rules/RulePromotionSheet.hpp"
#include "SettingsUI/Qt/Rules/RuleRowDelegate.hpp"
#include "SettingsUI/Qt/Rules/RulesListModel.hpp"
#include "SettingsUI/Qt/Rules/RulesPageView.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUITests/RuleIcons/FakeFaviconSource.hpp"
#include "SettingsUITests/Rules/RulesPageFixture.hpp"

namespace wayrune::test {
namespace {

class RulesPageViewTest : public ::testing::Test, protected RulesPageFixture {
protected:
    RulesPageViewTest() {
        std::vector<MemoryRule> rules{
            makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, "/Users/me/Code"),
            makeRule(2, ContextKey::windowTitle("<b>R&D</b>", "org.kde.kate", AppCategory::office),
                     PanelActionType::save, "/Users/me/<b>R&D</b>"),
            makeRule(3, ContextKey::app("org.gimp.GIMP", AppCategory::creative),
                     PanelActionType::unknown, "/Users/me/Downloads", true),
        };
        harness.memory.allRulesReply.returns(rules);
        store().rules = std::move(rules);
        view = std::make_unique<RulesPageView>(context(),
                                               RulesPageServices{applications, favicons, probe});
        view->resize(900, 600);
        view->show();
        QCoreApplication::processEvents();
    }

    // Clicks the middle of the row of rule number `number`, or one of its buttons.
    void clickRow(int number, std::optional<std::size_t> button = std::nullopt,
                  bool twice = false) {
        // A reset list lays its rows out on the next pass of the event loop.
        QCoreApplication::processEvents();
        const int row = view->listModel()->rowOf(SequentialUuidGenerator::uuidNumber(number));
        ASSERT_GE(row, 0);
        const QRect rect = view->list()->visualRect(view->listModel()->index(row));
        const MemoryRule* rule = view->listModel()->ruleAt(row);
        const auto description = view->model().row(*rule);
        const auto parts = RuleRowDelegate::geometry(rect, description.buttons.size());
        const QPoint point =
            button ? parts.buttons[*button].center().toPoint() : parts.textBlock.center().toPoint();
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, point);
        if (twice) {
            // QTest sends the double click alone; the real one follows a click.
            QTest::mouseDClick(view->list()->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseRelease(view->list()->viewport(), Qt::LeftButton, {}, point);
        }
    }
    int listedRows() const { return view->listModel()->rowCount(); }

    FakeFaviconSource favicons{harness.loop};
    std::unique_ptr<RulesPageView> view;
};

TEST_F(RulesPageViewTest, LaysOutALongListABatchAtATimeBetweenEvents) {
    constexpr int count = 30'000;
    std::vector<MemoryRule> many;
    for (int i = 0; i < count; ++i) {
        many.push_back(makeRule(100 + static_cast<std::uint64_t>(i),
                                ContextKey::domain("site" + std::to_string(i) + ".example"),
                                PanelActionType::save, "/Users/me/Code"));
    }
    store().rules = std::move(many);
    const QScrollBar* bar = view->list()->verticalScrollBar();
    std::vector<int> ranges;
    for (int turn = 0; turn < 200; ++turn) {
        QCoreApplication::processEvents();
        if (ranges.empty() || ranges.back() != bar->maximum()) {
            ranges.push_back(bar->maximum());
        }
    }
    const int rowHeight = view->list()->visualRect(view->listModel()->index(0)).height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(ranges.back(), (count - 20) * rowHeight) << "every row laid out in the end";
    EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(), [&](int range) {
        return range > 0 && range < ranges.back();
    })) << "laid out in one pass, the window answering nothing meanwhile";
}

TEST_F(RulesPageViewTest, ShowsOutsideTextLiterally) {
    const int row = view->listModel()->rowOf(SequentialUuidGenerator::uuidNumber(2));
    EXPECT_EQ(view->listModel()->data(view->listModel()->index(row), Qt::DisplayRole).toString(),
              "<b>R&D</b>");
    clickRow(2);
    RuleInspectorBar* inspector = view->inspector();
    ASSERT_TRUE(inspector->isVisible());
    const auto labels = inspector->findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(),
                                    [](QLabel* l) { return l->text() == "<b>R&D</b>"; });
    ASSERT_NE(title, labels.end());
    for (QLabel* label : labels) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    EXPECT_EQ(inspector->pathLabel()->fullText(), "/Users/me/<b>R&D</b>");
    EXPECT_EQ(inspector->pathLabel()->toolTip(), "/Users/me/&lt;b&gt;R&amp;D&lt;/b&gt;");
    EXPECT_EQ(inspector->storageKeyLabel()->fullText(), "windowTitle|org.kde.kate|<b>R&D</b>");
}

TEST_F(RulesPageViewTest, FiltersAsTheUserTypesAndClearsWithTheButton) {
    EXPECT_EQ(listedRows(), 3);
    EXPECT_FALSE(view->clearButton()->isVisible());
    QTest::keyClicks(view->searchField(), "GIT");
    EXPECT_EQ(listedRows(), 1);
    EXPECT_TRUE(view->clearButton()->isVisible());
    QTest::mouseClick(view->clearButton(), Qt::LeftButton);
    EXPECT_EQ(view->searchField()->text(), "");
    EXPECT_EQ(listedRows(), 3);

    view->filterButton(RuleFilter::pinned)->click();
    EXPECT_EQ(listedRows(), 1);
    QTest::keyClicks(view->searchField(), "no such rule");
    ASSERT_NE(view->emptyTitle(), nullptr);
    EXPECT_EQ(view->emptyTitle()->text(), "No Matching Rules");
}

TEST_F(RulesPageViewTest, ClicksSelectRowsAndButtonsActOnTheirRule) {
    clickRow(1);
    EXPECT_EQ(store().selectedRuleID.get(), SequentialUuidGenerator::uuidNumber(1));
    EXPECT_TRUE(view->inspector()->isVisible());

    // github.com: pin, promote, reveal, delete.
    clickRow(1, 2);
    EXPECT_THAT(desktop.openedFolders, ::testing::ElementsAre("/Users/me/Code"));
    clickRow(1, 3);
    EXPECT_EQ(store().selectedRuleID.get(), std::nullopt);
    EXPECT_FALSE(view->inspector()->isVisible());
    run();
    EXPECT_THAT(harness.memory.deletedRuleIDs,
                ::testing::ElementsAre(SequentialUuidGenerator::uuidNumber(1)));

    // The R&D folder does not exist: a double click only selects.
    clickRow(2, std::nullopt, /*twice=*/true);
    EXPECT_EQ(store().selectedRuleID.get(), SequentialUuidGenerator::uuidNumber(2));
    EXPECT_EQ(desktop.openedFolders.size(), 1u);
}

TEST_F(RulesPageViewTest, OpensThePromotionSheetFilledWithTheHostAndClosesItOnEscape) {
    clickRow(1, 1);
    RulePromotionSheet* sheet = view->promotionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->prefixField()->text(), "github.com/");
    QTest::keyClick(sheet, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->model().promotingRule());
    run();
    EXPECT_TRUE(harness.memory.promoteCalls.empty());

    clickRow(1, 1);
    sheet = view->promotionSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->prefixField()->clear();
    QTest::keyClicks(sheet->prefixField(), "github.com/wayrune/app");
    QTest::keyClick(sheet->prefixField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    run();
    ASSERT_EQ(harness.memory.promoteCalls.size(), 1u);
    EXPECT_EQ(harness.memory.promoteCalls[0].prefix, "github.com/wayrune/app");
}

TEST_F(RulesPageViewTest, KeepsTheImportStrategyAndItsWarningBetweenOpenings) {
    view->importButton()->click();
    RuleImportSheet* sheet = view->importSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isWarningShown());
    sheet->option(ImportStrategy::replaceAll)->click();
    EXPECT_TRUE(sheet->isWarningShown());
    sheet->reject();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->model().showingImportSheet());

    view->importButton()->click();
    sheet = view->importSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->option(ImportStrategy::replaceAll)->isChecked());
    EXPECT_TRUE(sheet->isWarningShown());
}

TEST_F(RulesPageViewTest, ShowsARunningImportWithItsCountAndCancelsIt) {
    EXPECT_FALSE(view->importProgressRow()->isVisible());
    panels.answers.push_back("/Users/me/backup.json");
    files.files["/Users/me/backup.json"] = RuleExportBundle{}.toBackupJSON();
    harness.memory.importReply.hold();
    view->model().chooseImportFile();
    harness.loop.runUntilIdle();
    ASSERT_EQ(harness.memory.importCalls.size(), 1u);
    harness.memory.importCalls[0].progress.report(250'000);
    harness.loop.runUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->importProgressRow()->isVisible());
    EXPECT_EQ(view->importProgressLabel()->text(),
              QStringLiteral("Importing… 250,000 records read"));
    EXPECT_FALSE(view->importButton()->isEnabled());

    view->importCancelButton()->click();
    EXPECT_TRUE(harness.memory.importCalls[0].progress.cancel.isCancelled());
    harness.memory.importReply.failNext(CancelledError());
    harness.loop.runUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->importProgressRow()->isVisible());
    EXPECT_TRUE(view->importButton()->isEnabled());
}

TEST_F(RulesPageViewTest, ResetsOnlyAfterTheAlertIsConfirmed) {
    view->resetButton()->click();
    ASSERT_NE(view->resetAlert(), nullptr);
    const auto buttons = view->resetAlert()->buttons();
    (*std::find_if(buttons.begin(), buttons.end(), [](QAbstractButton* b) {
        return b->text() == "Cancel";
    }))->click();
    QCoreApplication::processEvents();
    run();
    EXPECT_FALSE(view->model().showingResetConfirm());
    EXPECT_EQ(std::count(harness.memory.calls.begin(), harness.memory.calls.end(), "resetAll"), 0);

    view->resetButton()->click();
    const auto again = view->resetAlert()->buttons();
    (*std::find_if(again.begin(), again.end(), [](QAbstractButton* b) {
        return b->text() == "Reset All";
    }))->click();
    QCoreApplication::processEvents();
    run();
    EXPECT_EQ(std::count(harness.memory.calls.begin(), harness.memory.calls.end(), "resetAll"), 1);
}

}  // namespace
}  // namespace wayrune::test
