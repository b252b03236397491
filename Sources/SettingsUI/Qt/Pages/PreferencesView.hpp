#pragma once

#include <functional>
#include <vector>

#include <QScrollArea>

#include "SettingsUI/Pages/Preferences/PreferencesModel.hpp"
#include "SettingsUI/Root/SettingsPageContext.hpp"
#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSlider;

namespace wayrune {

class SettingsStore;
class RecognitionConsentDialog;

// The preferences and messenger-recognition page. Its controls are built once and follow
// the store's settings as they change; a change of the interface language rebuilds the
// page so every text is redrawn in the new language. Turning recognition on opens the
// consent sheet, window-modal on the page's window. The software-update card ends it.
class PreferencesView final : public QScrollArea {
    Q_OBJECT

public:
    explicit PreferencesView(SettingsPageContext context, QWidget* parent = nullptr);
    ~PreferencesView() override;

    PreferencesModel& model() { return model_; }
    // The consent sheet while it is open, else null.
    RecognitionConsentDialog* consentSheet() const { return consentSheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void scheduleSync();
    void redraw();
    void sync();
    void presentConsentIfAsked();
    QCheckBox* addToggle(const PreferenceToggleRow& row, QLayout* into, QWidget* parent);

    SettingsPageContext context_;
    SettingsStore& store_;
    PreferencesModel model_;
    AppLanguage builtLanguage_ = AppLanguage::system;
    DeferredRedraw redraw_{*this, [this] { redraw(); }};
    // Refreshes each control from the store without sending its change back.
    std::vector<std::function<void()>> syncers_;
    RecognitionConsentDialog* consentSheet_ = nullptr;
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
