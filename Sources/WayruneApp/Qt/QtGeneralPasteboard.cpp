#include "WayruneApp/Qt/QtGeneralPasteboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace wayrune {

bool QtGeneralPasteboard::setPlainText(const std::string& text) {
    auto* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    const QString value = QString::fromStdString(text);
    clipboard->setText(value);
    return clipboard->text() == value;
}

}  // namespace wayrune
