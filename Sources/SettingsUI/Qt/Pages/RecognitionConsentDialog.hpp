#pragma once

#include <QDialog>

namespace wayrune {

// The privacy notice shown before messenger title recognition is switched on: Return
// accepts, Escape declines. Its outcome is the dialog's result; the caller acts on it.
class RecognitionConsentDialog final : public QDialog {
    Q_OBJECT

public:
    explicit RecognitionConsentDialog(QWidget* parent = nullptr);
};

}  // namespace wayrune
