#pragma once

#include <map>
#include <string>

#include "SettingsUI/RuleIcons/ApplicationRegistry.hpp"

namespace wayrune::test {

// Installed applications by bundle identifier, as the test sets them; counts lookups.
class FakeApplicationRegistry final : public ApplicationRegistry {
public:
    std::optional<InstalledApplication> application(const std::string& bundleID) const override {
        ++lookups;
        auto found = installed.find(bundleID);
        if (found == installed.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    std::map<std::string, InstalledApplication> installed;
    mutable int lookups = 0;
};

}  // namespace wayrune::test
