#include "SettingsUI/Favicons/BrowserFavicons.hpp"

#include "SettingsUI/Favicons/FaviconDatabaseReader.hpp"

namespace wayrune {

BrowserFavicons::BrowserFavicons(MainLoop& loop, std::vector<BrowserProfileRoot> roots,
                                 std::shared_ptr<const FaviconDecoder> decoder,
                                 const WallClock& clock)
    : roots_(std::move(roots)), decoder_(std::move(decoder)), clock_(clock), executor_(loop) {}

Task<std::optional<Favicon>> BrowserFavicons::icon(std::string host, CancelToken cancel) {
    if (host.empty() || cancel.isCancelled()) {
        co_return std::nullopt;
    }
    auto lookup = [this, host, cancel] { return lookUp(host, cancel); };
    co_return co_await executor_.run(lookup);
}

std::optional<Favicon> BrowserFavicons::lookUp(const std::string& host, const CancelToken& cancel) {
    const double now = clock_.now();
    if (auto entry = cache_.get(host); entry && entry->expires > now) {
        return entry->icon;
    }
    rediscoverIfDue(now);

    std::optional<Favicon> found;
    for (const FaviconStore& store : stores_) {
        if (cancel.isCancelled()) {
            return std::nullopt;
        }
        if (auto image = FaviconDatabaseReader::readIcon(host, store, *decoder_, cancel)) {
            found.emplace(std::move(*image));
            break;
        }
    }
    // An interrupted read may have missed the icon: do not remember it as absent.
    if (cancel.isCancelled()) {
        return found;
    }
    const double stored = clock_.now();
    cache_.put(host, Entry{found, stored + (found ? foundLifetime : missingLifetime)});
    return found;
}

void BrowserFavicons::rediscoverIfDue(double now) {
    if (refreshAfter_ && *refreshAfter_ > now) {
        return;
    }
    stores_ = copies_.refresh(discoverFaviconStores(roots_));
    refreshAfter_ = now + discoveryInterval;
}

}  // namespace wayrune
