#include "SettingsUI/Qt/Platform/QtDesktopServices.hpp"

#include <optional>

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace wayrune {

namespace {

// Only absolute local paths: a relative one would depend on the working directory.
std::optional<QString> absolutePath(const std::string& path) {
    const QString text = QString::fromStdString(path);
    if (text.isEmpty() || !QDir::isAbsolutePath(text)) {
        return std::nullopt;
    }
    return QDir::cleanPath(text);
}

}  // namespace

bool QtDesktopServices::openURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

bool QtDesktopServices::openFolder(const std::string& path) {
    const auto folder = absolutePath(path);
    return folder && QFileInfo(*folder).isDir() &&
           QDesktopServices::openUrl(QUrl::fromLocalFile(*folder));
}

bool QtDesktopServices::revealInFileManager(const std::string& path) {
    const auto item = absolutePath(path);
    if (!item) {
        return false;
    }
    const QString parent = QFileInfo(*item).absolutePath();
    return QFileInfo(parent).isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(parent));
}

void QtClipboard::setText(const std::string& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(text));
    }
}

}  // namespace wayrune
