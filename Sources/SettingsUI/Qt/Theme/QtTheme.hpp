#pragma once

#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QString>

#include "SettingsUI/Theme/ThemeColor.hpp"

class QLabel;
class QWidget;

namespace wayrune {

// The concrete colours and fonts of the settings windows, and the safe ways of putting
// outside text (folder names, rule values, chat names) on screen.
namespace QtTheme {

// The palette's colour for the semantic ones, fixed colours for green, orange, red and
// yellow. `opacity` from 0 to 1.
QColor color(ThemeColor color, double opacity = 1.0);
// The application's font, `size` in layout units (one unit is one device-independent
// pixel, as the layout constants are), with the given weight.
QFont font(double size, QFont::Weight weight = QFont::Normal);
// The weight to ask for: DemiBold is drawn Bold. The CJK fonts here come in Regular and
// Bold only, and a DemiBold heading would show its Chinese in Regular beside bold Latin.
QFont::Weight shownWeight(QFont::Weight weight);

QString toQString(std::string_view text);
// A label that never interprets markup, whatever the text holds.
QLabel* plainLabel(std::string_view text, QWidget* parent = nullptr);
// For tooltips, which Qt reads as rich text when they look like it.
QString escapedToolTip(std::string_view text);
// For button and action texts, where "&" marks a shortcut.
QString buttonText(std::string_view text);
// For menu entries: "&" doubled and tabs (which start the shortcut column) replaced.
QString menuText(std::string_view text);

}  // namespace QtTheme
}  // namespace wayrune
