#pragma once

#include "SettingsUI/Qt/Root/SettingsPageCatalog.hpp"
#include "SettingsUI/Qt/Rules/RulesPageView.hpp"

namespace wayrune {

// Makes the catalogue show `RulesPageView` for the rules section, built on the given
// services (the application's `RulesPageEnvironment`), which must outlive every page.
void registerRulesPage(SettingsPageCatalog& catalog, RulesPageServices services);

}  // namespace wayrune
