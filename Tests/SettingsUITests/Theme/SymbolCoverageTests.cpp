#include <gtest/gtest.h>

#include "SettingsUI/Root/SettingsRootModel.hpp"
#include "SettingsUI/Store/SettingsSection.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

// Every symbol name the settings models can hand to a view must be drawable.
TEST(SettingsSymbolCoverageTest, EveryNameTheModelsEmitIsInTheCatalogue) {
    std::vector<std::string_view> names{SettingsRootModel::bannerCloseSymbolName};
    for (auto section : allSettingsSections()) {
        names.push_back(symbolName(section));
    }
    for (auto [style, text] : EnumCases<StatusBanner::Style>::cases) {
        static_cast<void>(text);
        names.push_back(bannerSymbolName(style));
    }
    for (auto [state, text] : EnumCases<PermissionGrantState>::cases) {
        static_cast<void>(text);
        names.push_back(SettingsFormatters::permissionBadge(state).symbol);
    }
    for (auto name : names) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune
