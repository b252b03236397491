#include "SettingsUI/Qt/Rules/RulesPageRegistration.hpp"

namespace wayrune {

void registerRulesPage(SettingsPageCatalog& catalog, RulesPageServices services) {
    catalog.pages[SettingsSection::rules] = [services](SettingsPageContext& context,
                                                       QWidget* parent) -> QWidget* {
        return new RulesPageView(context, services, parent);
    };
}

}  // namespace wayrune
