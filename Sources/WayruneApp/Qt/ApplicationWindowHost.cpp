#include "WayruneApp/Qt/ApplicationWindowHost.hpp"

namespace wayrune {

ApplicationWindowHost::ApplicationWindowHost(SettingsStore& store)
    : dialogs_(panels_, files_),
      context_{store, dialogs_, desktop_, clipboard_},
      host_(context_, SettingsPageCatalog::standard()) {}

}  // namespace wayrune
