#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string_view>

#include "FloatingHUD/Content/HUDStyle.hpp"

namespace wayrune::HUDQtStyle {

// Dark when the palette's window colour is dark (the toolkit has no colour-scheme query).
bool isDark(const QPalette& palette);

// A colour role resolved for the palette's look, at the role's opacity.
QColor color(const HUDColor& color, const QPalette& palette);

// The system font at `font.size` points of the bar (device-independent pixels).
QFont font(const HUDFont& font);

// `top` laid over `bottom`, as an opaque colour.
QColor over(const QColor& top, const QColor& bottom);

QString text(std::string_view utf8);

// Outside text for a tooltip: always shown as plain text, even when it looks like markup.
QString plainToolTip(const QString& text);
// Outside text for a menu item or button: "&" doubled, tabs and line breaks as spaces.
QString plainMenuText(const QString& text);

}  // namespace wayrune::HUDQtStyle
