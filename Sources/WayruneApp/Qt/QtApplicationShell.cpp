#include "WayruneApp/Qt/QtApplicationShell.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstdio>

#include "WayruneApp/Qt/TrayStatusItem.hpp"

namespace wayrune {

const char* QtApplicationShell::noTrayMessage() {
    return "Wayrune: this desktop has no system tray, so there is no status item; Wayrune keeps "
           "running. Open its settings with: wayrune --open-settings";
}

std::unique_ptr<StatusItemView> QtApplicationShell::makeStatusItem(const ShellActions& actions) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fprintf(stderr, "%s\n", noTrayMessage());
        std::fflush(stderr);
        return nullptr;
    }
    return std::make_unique<TrayStatusItem>(actions);
}

void QtApplicationShell::activate() {
    if (auto* window = QApplication::activeWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void QtApplicationShell::showAbout(const AboutPanelContent& content) {
    // Every part is our own text; it is escaped all the same so the box shows it as it is.
    const QString name = QString::fromStdString(content.applicationName).toHtmlEscaped();
    const QString version = QString::fromStdString(content.version).toHtmlEscaped();
    QString credits = QString::fromStdString(content.credits).toHtmlEscaped();
    credits.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString text =
        QStringLiteral("<b>%1</b><br>%2<br><br><small>%3</small>").arg(name, version, credits);
    QMessageBox::about(nullptr, name, text);
}

void QtApplicationShell::terminate() {
    QCoreApplication::quit();
}

}  // namespace wayrune
