#include "SettingsUI/Qt/Platform/QtFilePanels.hpp"

#include <QDir>
#include <QFileDialog>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

namespace {

const QString jsonFilter = QStringLiteral("JSON (*.json)");

std::optional<std::string> runDialog(QFileDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::optional<std::string> QtFilePanels::chooseDirectory(const std::string& prompt) {
    QFileDialog dialog(parent_);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QtTheme::toQString(prompt));
    return runDialog(dialog);
}

std::optional<std::string> QtFilePanels::chooseJSONSaveFile(const std::string& defaultFilename,
                                                            const std::string& prompt) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(jsonFilter);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setDirectory(QDir::home());
    dialog.selectFile(QtTheme::toQString(defaultFilename));
    dialog.setLabelText(QFileDialog::Accept, QtTheme::toQString(prompt));
    return runDialog(dialog);
}

std::optional<std::string> QtFilePanels::chooseJSONOpenFile(const std::string& prompt) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(jsonFilter);
    dialog.setLabelText(QFileDialog::Accept, QtTheme::toQString(prompt));
    return runDialog(dialog);
}

}  // namespace wayrune
