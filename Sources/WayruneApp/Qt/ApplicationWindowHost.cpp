#include "WayruneApp/Qt/ApplicationWindowHost.hpp"

#include "SettingsUI/Qt/Rules/RulesPageRegistration.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

namespace {

SettingsPageCatalog applicationCatalog(RulesPageEnvironment& rules) {
    auto catalog = SettingsPageCatalog::standard();
    registerRulesPage(catalog, rules.services());
    return catalog;
}

}  // namespace

ApplicationWindowHost::ApplicationWindowHost(SettingsStore& store, MainLoop& loop)
    : dialogs_(panels_, files_),
      rules_(loop, currentProcessEnvironment()),
      context_{store, dialogs_, desktop_, clipboard_},
      host_(context_, applicationCatalog(rules_)) {}

}  // namespace wayrune
