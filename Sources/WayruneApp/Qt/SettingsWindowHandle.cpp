#include "WayruneApp/Qt/SettingsWindowHandle.hpp"

#include "SettingsUI/Store/SettingsSection.hpp"

namespace wayrune {

SettingsWindowHandle::SettingsWindowHandle(SettingsStore& store, std::unique_ptr<WindowHost> host,
                                           ShellActions actions)
    : host_(std::move(host)),
      menuHost_(*host_, std::move(actions)),
      controller_(std::make_unique<SettingsWindowController>(store, menuHost_)) {}

SettingsWindowHandle::~SettingsWindowHandle() {
    controller_->closeAllForTermination();
}

void SettingsWindowHandle::showSettings(const std::optional<std::string>& section) {
    std::optional<SettingsSection> chosen;
    if (section)
        chosen = enumFromText<SettingsSection>(*section).value_or(SettingsSection::overview);
    controller_->showSettings(chosen);
}

}  // namespace wayrune
