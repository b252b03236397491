#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "SettingsUI/Pages/Preferences/RecognitionConsentSheet.hpp"
#include "SettingsUI/Qt/Pages/PreferencesView.hpp"
#include "SettingsUI/Qt/Pages/RecognitionConsentDialog.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

struct PreferencesViewTest : ::testing::Test {
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    QWidget window;
    PreferencesView* view =
        new PreferencesView(SettingsPageContext{store, dialogs, desktop, clipboard}, &window);

    PreferencesViewTest() { window.show(); }

    void settle() {
        h.loop.runUntilIdle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCheckBox* recognitionSwitch() {
        return view->findChild<QCheckBox*>(QStringLiteral("recognitionSwitch"));
    }
};

TEST_F(PreferencesViewTest, RecognitionSwitchOpensTheSheetAndEscapeDeclines) {
    window.show();
    recognitionSwitch()->click();
    settle();
    ASSERT_NE(view->consentSheet(), nullptr);
    EXPECT_EQ(view->consentSheet()->windowModality(), Qt::WindowModal);
    // The subtitle sits right under its title, at the sheet's own size.
    view->consentSheet()->adjustSize();
    QApplication::processEvents();
    QLabel* sheetTitle = nullptr;
    QLabel* sheetSubtitle = nullptr;
    for (auto* label : view->consentSheet()->findChildren<QLabel*>()) {
        if (label->text() == QtTheme::toQString(RecognitionConsentSheet::title())) {
            sheetTitle = label;
        } else if (label->text() == QtTheme::toQString(RecognitionConsentSheet::subtitle())) {
            sheetSubtitle = label;
        }
    }
    ASSERT_TRUE(sheetTitle && sheetSubtitle);
    EXPECT_LE(sheetSubtitle->geometry().top() - sheetTitle->geometry().bottom(), 6);
    EXPECT_FALSE(recognitionSwitch()->isChecked());
    EXPECT_FALSE(store.settings().enableWeChatOCR);

    QTest::keyClick(view->consentSheet(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(view->consentSheet(), nullptr);
    EXPECT_FALSE(store.settings().enableWeChatOCR);
    EXPECT_TRUE(h.permissions.requestCalls.empty());
}

TEST_F(PreferencesViewTest, ReturnAcceptsAndTheScreenRecordingRowAppears) {
    window.show();
    recognitionSwitch()->click();
    settle();
    ASSERT_NE(view->consentSheet(), nullptr);
    QTest::keyClick(view->consentSheet(), Qt::Key_Return);
    settle();
    EXPECT_EQ(view->consentSheet(), nullptr);
    EXPECT_TRUE(store.settings().enableWeChatOCR);
    EXPECT_TRUE(recognitionSwitch()->isChecked());
    EXPECT_EQ(h.permissions.requestCalls, std::vector{PermissionKind::screenRecording});
}

TEST_F(PreferencesViewTest, SliderAndPickersWriteTheSettingsAndLanguageRedrawsThePage) {
    auto* slider = view->findChild<QSlider*>(QStringLiteral("typingGuardSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum() - slider->minimum() + 1, 24);
    slider->setValue(slider->maximum());
    settle();
    EXPECT_DOUBLE_EQ(store.settings().typingGuardInterval, 2.5);

    store.updateSettings([](AppSettings& s) { s.appLanguage = AppLanguage::simplifiedChinese; });
    settle();
    bool chineseTitle = false;
    for (auto* label : view->findChildren<QLabel*>()) {
        chineseTitle |= label->text() == QStringLiteral("偏好设置与 IM 识别");
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(chineseTitle);
    WayruneL10n::shared().setLanguage(AppLanguage::english);
}

TEST_F(PreferencesViewTest, UpdateCardEndsThePageAndCopiesTheWholeChecksum) {
    UpdateCheckResult result;
    result.latestVersion = "1.5.0";
    result.isUpdateAvailable = true;
    result.downloadURL = "https://example.com/get?a=1&b=2";
    result.sha256 = std::string(64, 'f');
    store.applyBackgroundUpdateResult(result);
    settle();
    auto* copy = view->findChild<QPushButton*>(QStringLiteral("copyChecksumButton"));
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(clipboard.text, std::string(64, 'f'));
    view->findChild<QPushButton*>(QStringLiteral("downloadButton"))->click();
    EXPECT_EQ(desktop.openedURLs, std::vector<std::string>{"https://example.com/get?a=1&b=2"});
}

}  // namespace
}  // namespace wayrune
