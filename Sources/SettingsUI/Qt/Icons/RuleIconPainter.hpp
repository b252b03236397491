#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRectF>

#include "SettingsUI/RuleIcons/RuleIconContent.hpp"

namespace wayrune {

// The side of a rule's icon tile, in points.
inline constexpr qreal ruleIconTileSide = 30;

// The bitmap as a Qt image (a deep copy).
QImage toQImage(const FaviconBitmap& bitmap);

// An application's icon: the theme icon its desktop entry names, or the image file at an
// absolute path; the theme's generic application icon when neither gives one.
QIcon applicationIcon(const RuleApplication& application);

// Draws a rule's icon tile centred in `tile` (30 × 30 points): the category symbol at 16
// points in the accent or secondary colour; a favicon at 21 points on a rounded backdrop
// or at 24 without, centred in a 27-point box; an application's icon in its own colours.
void paintRuleIcon(QPainter& painter, const QRectF& tile, const RuleIconContent& content,
                   const QPalette& palette);

}  // namespace wayrune
