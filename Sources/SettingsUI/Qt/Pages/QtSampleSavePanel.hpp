#pragma once

#include <QFileDialog>
#include <QPointer>

#include "SettingsUI/Pages/Onboarding/SampleSavePanel.hpp"

class QWidget;

namespace wayrune {

// The demonstration Save dialog as Qt's own (non-native) file dialog in save mode, made
// afresh for each demonstration, window-modal on `window` when there is one. Qt's dialog
// has no message line, so the message is a label above its controls. Whatever button
// closes it, nothing is written: the chosen name is never read.
class QtSampleSavePanel final : public SampleSavePanel {
public:
    explicit QtSampleSavePanel(QWidget* window = nullptr) : window_(window) {}
    ~QtSampleSavePanel() override;

    void present(const SampleSaveDialogTexts& texts, std::function<void()> onClosed) override;
    void cancel() override;

    // The open dialog, else null.
    QFileDialog* dialog() const { return dialog_; }

private:
    QPointer<QWidget> window_;
    QPointer<QFileDialog> dialog_;
};

}  // namespace wayrune
