#include "SettingsUI/Qt/Pages/QtSampleSavePanel.hpp"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <memory>
#include <tuple>
#include <utility>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

QtSampleSavePanel::~QtSampleSavePanel() = default;

void QtSampleSavePanel::present(const SampleSaveDialogTexts& texts,
                                std::function<void()> onClosed) {
    QWidget* parent = window_ ? window_->window() : nullptr;
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("sampleSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog, so that the bar's accessibility reading sees an ordinary dialog of
    // this process rather than a portal's window.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // Nothing is saved, so there is nothing to confirm.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(QtTheme::toQString(texts.title));
    dialog->selectFile(QtTheme::toQString(texts.proposedFileName));
    dialog->setLabelText(QFileDialog::Accept, QtTheme::buttonText(texts.prompt));

    auto* message = new QLabel(dialog);
    message->setObjectName(QStringLiteral("sampleSaveMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setText(QtTheme::toQString(texts.message));
    // The dialog's grid has no margin of its own above its first row.
    message->setContentsMargins(2, 8, 2, 8);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        // Above every control of the dialog, across its whole width.
        const int columns = grid->columnCount();
        QList<std::tuple<QLayoutItem*, int, int, int, int>> items;
        while (grid->count() > 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
            items.append({grid->takeAt(0), row, column, rowSpan, columnSpan});
        }
        grid->addWidget(message, 0, 0, 1, columns);
        for (auto& [item, row, column, rowSpan, columnSpan] : items) {
            grid->addItem(item, row + 1, column, rowSpan, columnSpan);
        }
    } else if (dialog->layout() != nullptr) {
        dialog->layout()->addWidget(message);
    }

    if (parent != nullptr) {
        dialog->setWindowModality(Qt::WindowModal);
    }
    // Reported once, when the dialog closes or, should its window take it down first,
    // when it goes: the self-demo flag must never stay raised.
    auto report = std::make_shared<std::function<void()>>(std::move(onClosed));
    const auto once = [report] {
        if (auto closed = std::exchange(*report, {})) {
            closed();
        }
    };
    QObject::connect(dialog, &QDialog::finished, dialog, [once](int) { once(); });
    QObject::connect(dialog, &QObject::destroyed, [once] { once(); });
    dialog_ = dialog;
    dialog->open();
}

void QtSampleSavePanel::cancel() {
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace wayrune
