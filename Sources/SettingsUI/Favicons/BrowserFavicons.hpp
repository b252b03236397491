#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Favicons/BrowserProfileRoots.hpp"
#include "SettingsUI/Favicons/Favicon.hpp"
#include "SettingsUI/Favicons/FaviconDecoder.hpp"
#include "SettingsUI/Favicons/FaviconStoreCopies.hpp"
#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"
#include "SettingsUI/RuleIcons/FaviconSource.hpp"
#include "SettingsUI/Support/LRUCache.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/SerialExecutor.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// Reads websites' icons from the favicon databases of the browsers installed for this
// user, never from the network, and remembers the answers for a while. Lookups run one at
// a time on a thread of the reader's own, which alone touches its cache and store list;
// the application keeps one reader for the life of the process.
class BrowserFavicons final : public FaviconSource {
public:
    static constexpr std::size_t cacheLimit = 128;
    // Seconds an answer is served from the cache: a found icon, and a host without one.
    static constexpr double foundLifetime = 600;
    static constexpr double missingLifetime = 30;
    // Seconds between two searches for browser profiles, each of which copies the stores
    // found (the reader queries the copies, never the browser's own files); they run only
    // on cache misses.
    static constexpr double discoveryInterval = 30;

    // `loop` is where awaiting tasks resume; `roots` are the profile folders to search
    // (`browserProfileRoots(environment)` in production); `clock` tells when cached
    // answers expire. The loop and the clock must outlive the reader.
    BrowserFavicons(MainLoop& loop, std::vector<BrowserProfileRoot> roots,
                    std::shared_ptr<const FaviconDecoder> decoder, const WallClock& clock);

    // The icon of a normalised host (lower case, no port, no leading "www."): a cached
    // answer while it is fresh, else the first store, newest first, that holds one.
    // Nothing for an empty host, when no browser has an icon for it, or when `cancel`
    // fires; a cancelled lookup caches nothing. Never throws.
    Task<std::optional<Favicon>> icon(std::string host, CancelToken cancel = {}) override;

private:
    struct Entry {
        std::optional<Favicon> icon;
        double expires = 0;
    };

    // The whole lookup, on the reader's thread.
    std::optional<Favicon> lookUp(const std::string& host, const CancelToken& cancel);
    void rediscoverIfDue(double now);

    std::vector<BrowserProfileRoot> roots_;
    std::shared_ptr<const FaviconDecoder> decoder_;
    const WallClock& clock_;
    LRUCache<std::string, Entry> cache_{cacheLimit};
    // Private copies of the stores found, refreshed with each search.
    FaviconStoreCopies copies_;
    std::vector<FaviconStore> stores_;
    std::optional<double> refreshAfter_;
    // Last, so it is stopped (and its queued lookups finished) before the state goes.
    SerialExecutor executor_;
};

}  // namespace wayrune
