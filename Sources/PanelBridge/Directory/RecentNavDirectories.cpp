// The dialogs' remembered places, read from other applications' preferences.

#include <set>

#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/PanelBridgeModule.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/URLComponents.hpp"

namespace wayrune {

namespace {

constexpr std::string_view finderDomain = "com.apple.finder";
constexpr std::size_t longSourceLimit = 20;

class Collector {
public:
    void append(const std::string* text) {
        if (!text || text->empty())
            return;
        auto directory = PathUtilities::normalizeDirectory(*text);
        if (directory.empty())
            return;
        if (!PathUtilities::isDirectoryAvailable(directory)) {
            // A folder that is gone stands for its parent, one level up only.
            const auto parent =
                PathUtilities::normalizeDirectory(PanelDirectoryResolver::parentPath(directory));
            if (parent.empty() || parent == directory ||
                !PathUtilities::isDirectoryAvailable(parent)) {
                return;
            }
            directory = parent;
        }
        if (taken.insert(directory).second)
            result.push_back(std::move(directory));
    }

    void appendAll(const PropertyListValue* list, std::size_t limit) {
        if (!list || !list->array())
            return;
        std::size_t count = 0;
        for (const auto& item : *list->array()) {
            if (count++ >= limit)
                break;
            append(item.text());
        }
    }

    std::vector<std::string> result;

private:
    std::set<std::string> taken;
};

}  // namespace

std::vector<std::string> PanelAXDriver::recentNavDirectories(const std::string& hostBundleID) {
    Collector collector;
    const auto fromPreferences = [&](const std::optional<PropertyListValue>& last,
                                     const std::optional<PropertyListValue>& recent) {
        if (last)
            collector.append(last->text());
        if (recent)
            collector.appendAll(&*recent, SIZE_MAX);
    };

    // The panel service's recent places, as bookmarks.
    if (const auto places =
            preferenceValue(PanelBridgeModule::panelServiceBundleID, "NSOSPRecentPlaces");
        places && places->array()) {
        std::size_t count = 0;
        for (const auto& item : *places->array()) {
            if (count++ >= longSourceLimit)
                break;
            if (!item.data())
                continue;
            const auto url = resolveBookmark(*item.data());
            if (!url)
                continue;
            if (const auto path = URLComponents::filePathOf(*url))
                collector.append(&*path);
        }
    }

    // The host's own domain and its sandbox container's preference file.
    // Any application can set its own bundle identifier, and this one also names the
    // sandbox container's folder.
    if (isPlainDomain(hostBundleID)) {
        fromPreferences(preferenceValue(hostBundleID, "NSNavLastRootDirectory"),
                        preferenceValue(hostBundleID, "NSNavRecentPlaces"));
        const auto home = fileSystem().homeDirectory();
        if (!home.empty()) {
            const auto file = home + "/Library/Containers/" + hostBundleID +
                              "/Data/Library/Preferences/" + hostBundleID + ".plist";
            if (const auto sandbox = readPropertyListFile(file); sandbox && sandbox->dictionary()) {
                const auto* last = sandbox->find("NSNavLastRootDirectory");
                collector.append(last ? last->text() : nullptr);
                collector.appendAll(sandbox->find("NSNavRecentPlaces"), SIZE_MAX);
            }
        }
    }

    // The global domain.
    fromPreferences(preferenceValue(anyApplicationDomain, "NSNavLastRootDirectory"),
                    preferenceValue(anyApplicationDomain, "NSNavRecentPlaces"));

    // The Finder's Go-to-Folder history.
    if (const auto field = preferenceValue(finderDomain, "GoToField"))
        collector.append(field->text());
    if (const auto history = preferenceValue(finderDomain, "GoToFieldHistory")) {
        collector.appendAll(&*history, longSourceLimit);
    }
    return collector.result;
}

}  // namespace wayrune
