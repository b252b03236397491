#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "SettingsUI/Qt/Pages/OnboardingView.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

struct OnboardingViewTest : ::testing::Test {
    SettingsStoreHarness h;
    int finishes = 0;
    std::unique_ptr<OnboardingView> view;

    void open() {
        view = std::make_unique<OnboardingView>(h.makeStore(), [this] { ++finishes; });
        view->show();
        settle();
    }
    void settle() {
        h.loop.runUntilIdle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPushButton* button(const char* name) {
        return view->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(OnboardingViewTest, ReturnIsIgnoredWhileContinueIsDisabled) {
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    open();
    QTest::keyClick(view.get(), Qt::Key_Return);  // Get Started
    settle();
    EXPECT_EQ(view->model().step(), 1);
    EXPECT_FALSE(view->primaryButton()->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_Return);
    settle();
    EXPECT_EQ(view->model().step(), 1);
    view.reset();  // polling stops with the view
    const auto reports = h.permissions.reportCalls.size();
    h.loop.advance(10);
    EXPECT_EQ(h.permissions.reportCalls.size(), reports);
}

TEST_F(OnboardingViewTest, DemonstrationIsARealSaveDialogThatWritesNothing) {
    open();
    view->model().primary();
    view->model().primary();
    settle();
    ASSERT_EQ(view->model().step(), 2);
    auto* launch = button("sampleSaveButton");
    ASSERT_NE(launch, nullptr);
    ASSERT_TRUE(launch->isEnabled());
    launch->click();
    settle();

    QFileDialog* dialog = view->samplePanel().dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.selfDemoChanges, std::vector<bool>{true});
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), view->window());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wayrune Demo — Save Sample"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Demo Only"));
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("sampleSaveMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    // The message keeps clear of the dialog's top edge and of the controls below it.
    EXPECT_GE(message->mapTo(dialog, message->contentsRect().topLeft()).y(), 10);
    EXPECT_GE(message->contentsMargins().bottom(), 6);
    EXPECT_FALSE(button("sampleSaveButton")->isEnabled());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("Quarterly-Report-Final.pdf"));
    static_cast<QDialog*>(dialog)->accept();  // "Demo Only"
    settle();
    EXPECT_EQ(view->samplePanel().dialog(), nullptr);
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(button("sampleSaveButton")->isEnabled());
}

TEST_F(OnboardingViewTest, FinishClosesAnOpenDemonstrationAndTheWindowTakingItDownLowersTheFlag) {
    open();
    view->model().primary();
    view->model().primary();
    view->model().launchSampleSaveDialog();
    settle();
    ASSERT_NE(view->samplePanel().dialog(), nullptr);
    view->model().primary();  // Finish
    settle();
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(finishes, 1);

    view->model().launchSampleSaveDialog();
    settle();
    view.reset();  // the window goes with its sheet
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace wayrune
