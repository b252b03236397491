#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "SettingsUI/Theme/ThemeColor.hpp"

namespace wayrune::RulesTheme {

// The concrete colour of a named colour on a widget's palette: its text, placeholder and
// highlight colours for primary, secondary and accent, the shared theme's fixed colours
// for the rest.
QColor color(ThemeColor color, const QPalette& palette);

// `color` with its alpha set to `opacity` (0 to 1).
QColor withOpacity(QColor color, qreal opacity);

// The text styles of the rules page, from the widget's base font.
QFont bodySemibold(const QFont& base);
QFont caption(const QFont& base);
QFont captionMonospaced(const QFont& base);
QFont caption2(const QFont& base);
QFont title2Semibold(const QFont& base);
QFont subheadline(const QFont& base);

}  // namespace wayrune::RulesTheme
