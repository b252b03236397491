#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "SettingsUI/Pages/Onboarding/OnboardingModel.hpp"
#include "SettingsUI/Qt/Pages/QtSampleSavePanel.hpp"
#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QPushButton;
class QVBoxLayout;

namespace wayrune {

class SettingsStore;

// The onboarding window's content: the step header, the current step and the footer. It
// redraws from its model after every change of the model or the store, and tells the
// model when it is shown and hidden, which starts and stops the permission polling.
class OnboardingView final : public QWidget {
    Q_OBJECT

public:
    OnboardingView(SettingsStore& store, std::function<void()> onFinish, QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingModel& model() { return model_; }
    QtSampleSavePanel& samplePanel() { return panel_; }
    // The footer's default button.
    QPushButton* primaryButton() const { return primaryButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* header(QWidget* parent);
    QWidget* body(QWidget* parent);
    QWidget* footer(QWidget* parent);

    QtSampleSavePanel panel_;
    OnboardingModel model_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* primaryButton_ = nullptr;
    DeferredRedraw redraw_{*this, [this] {
            rebuild();
    }};
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
