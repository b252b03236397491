#include "SettingsUI/Qt/Rules/RulesPageEnvironment.hpp"

#include "SettingsUI/Qt/Icons/QtFaviconDecoder.hpp"

namespace wayrune {

RulesPageEnvironment::RulesPageEnvironment(MainLoop& loop, const Environment& environment)
    : registry_(DesktopEntryApplicationRegistry::dataFolders(environment)),
      favicons_(loop, browserProfileRoots(environment), std::make_shared<QtFaviconDecoder>(),
                clock_) {}

}  // namespace wayrune
