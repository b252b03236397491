// A Qt document window for the desktop tests, as an editor shows one:
//   wayrune-qt-document-window --document <name> --app <name>
// Its title is "<document>[*] — <app>" with unsaved changes, so Qt shows
// "<document>* — <app>". Ctrl+S opens Qt's own (non-native) Save dialog over it, as the
// editor's Save As does; the program exits 0 when the dialog is accepted, 1 otherwise.
// (Qt itself takes "-name" and "-title" on X11, hence the option names.)
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString document = "Untitled";
    QString appName = "Qt Fixture";
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--document")
            document = args[++i];
        else if (args[i] == "--app")
            appName = args[++i];
    }
    QMainWindow window;
    auto* text = new QPlainTextEdit(&window);
    text->setPlainText("Quarterly figures, first draft.");
    window.setCentralWidget(text);
    window.setWindowTitle(document + "[*] — " + appName);
    window.setWindowModified(true);
    window.resize(640, 420);

    QShortcut save(QKeySequence::Save, &window);
    QObject::connect(&save, &QShortcut::activated, &window, [&] {
        QFileDialog dialog(&window, "Save As", QDir::homePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(document);
        QApplication::exit(dialog.exec() == QDialog::Accepted ? 0 : 1);
    });
    window.show();
    window.activateWindow();
    return app.exec();
}
