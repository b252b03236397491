#pragma once

#include <QString>

#include <string>

namespace wayrune {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Text for a button or menu action: "&" doubled, so it shows instead of marking a
// shortcut letter, and tabs replaced by spaces, which menus would read as a column break.
inline QString actionText(const std::string& text) {
    QString value = QString::fromStdString(text);
    value.replace(QLatin1Char('&'), QStringLiteral("&&"));
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return value;
}

}  // namespace wayrune
