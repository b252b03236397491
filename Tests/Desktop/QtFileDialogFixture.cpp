// A Qt application that shows Qt's own (non-native) file dialog, for the desktop tests:
//   wayrune-qt-file-dialog --save|--open --dir <folder> [--file <name>] [--caption <text>]
//                          [--write] [--stay]
// (Qt itself takes "-name" and "-title" on X11, hence the other option names.)
// Prints the chosen path and exits 0 when the dialog is accepted, exits 1 when cancelled.
// With --write it behaves like an editor: it writes the chosen file once the dialog has
// closed and runs on for a moment before it quits. With --stay it only runs on, as an
// application does that goes on working with the file it was given.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool save = false;
    QString folder;
    QString name;
    QString title = "Qt Fixture";
    bool write = false;
    bool stay = false;
    for (int i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == "--save") {
            save = true;
        } else if (arg == "--open") {
            save = false;
        } else if (arg == "--dir" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (arg == "--file" && i + 1 < args.size()) {
            name = args[++i];
        } else if (arg == "--write") {
            write = true;
        } else if (arg == "--stay") {
            stay = true;
        } else if (arg == "--caption" && i + 1 < args.size()) {
            title = args[++i];
        }
    }
    QFileDialog dialog(nullptr, title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 1;
    const QString chosen = dialog.selectedFiles().first();
    QTextStream(stdout) << chosen << Qt::endl;
    if (!write && !stay)
        return 0;
    if (write) {
        QFile file(chosen);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write("saved\n");
        file.close();
    }
    QTimer::singleShot(1500, &app, &QApplication::quit);
    return app.exec();
}
