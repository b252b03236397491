#pragma once

#include <string>
#include <string_view>

#include <QFont>
#include <QFrame>
#include <QLabel>

#include "SettingsUI/Pages/Overview/OverviewPermissionsModel.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"

class QPushButton;
class QVBoxLayout;

// Small building blocks shared by the overview and preferences pages. Every text they put
// on screen is plain text: outside text never reaches Qt's rich-text parser or its
// shortcut letters.
namespace wayrune::PageWidgets {

// A label that never interprets markup; wraps when `wrap` is true.
QLabel* plainLabel(const std::string& text, const QFont& font, QWidget* parent, bool wrap = false);
QLabel* secondaryLabel(const std::string& text, const QFont& font, QWidget* parent,
                       bool wrap = true);
// A push button whose "&" shows as itself.
QPushButton* button(const std::string& title, QWidget* parent);
// A capsule with an optional symbol, then the text, in its colour on a faint fill of it.
QWidget* tagPill(const TagPillContent& pill, QWidget* parent);
// A titled card; the caller fills the returned layout.
QVBoxLayout* card(const std::string& title, const std::string& subtitle, QVBoxLayout* into,
                  QWidget* parent);
QFrame* divider(QWidget* parent);
// The concrete colour of a named one on `widget`'s palette.
QColor color(ThemeColor named, const QWidget* widget);

}  // namespace wayrune::PageWidgets
