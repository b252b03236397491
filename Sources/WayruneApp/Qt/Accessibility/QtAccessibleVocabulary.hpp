#pragma once

#include <QAccessible>
#include <QString>

#include <cstdint>
#include <string>

#include "LinuxAccessibility/Bus/AccessibleStates.hpp"

namespace wayrune::QtAccessibleVocabulary {

// Qt's accessibility roles and states in the accessibility bus's own words ("push button",
// "is-default"), as Qt's bus bridge presents them to other processes, so the driver's role
// table and the dialog recognisers read the application's own widgets as they read any
// other Qt application's.
std::string roleName(QAccessible::Role role);
AccessibleStates states(const QAccessible::State& state);

// Qt's text offsets count UTF-16 units; the bus counts characters (Unicode scalars).
std::int64_t characterOffset(const QString& text, int utf16Offset);
int utf16Offset(const QString& text, std::int64_t characterOffset);

}  // namespace wayrune::QtAccessibleVocabulary
