#include "ContextProviders/CompositeContextProvider.hpp"

#include "ContextProviders/Support/AppCatalog.hpp"
#include "ContextProviders/Support/TextTrimming.hpp"

namespace wayrune {

CompositeContextProvider::CompositeContextProvider(Providers providers,
                                                   std::shared_ptr<const WallClock> clock)
    : providers_(std::move(providers)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()) {}

bool CompositeContextProvider::canHandle(std::string_view bundleID) const {
    return !trimSpacesAndTabs(bundleID).empty();
}

std::optional<ContextSnapshot> CompositeContextProvider::captureContext(
    const HostAppInfo& host, const AppSettings& settings, const CancelToken& token) const {
    const std::string trimmed = trimSpacesAndTabs(host.bundleID);
    if (trimmed.empty())
        return std::nullopt;
    for (const auto& provider : providers_) {
        if (!provider || !provider->canHandle(trimmed))
            continue;
        if (auto snapshot = provider->captureContext(host, settings, token))
            return snapshot;
    }
    const AppCategory appCategory = AppCatalog::category(trimmed);
    ContextSnapshot snapshot;
    snapshot.app = host;
    snapshot.category = appCategory;
    snapshot.fallbackKeys = {ContextKey::app(trimmed, appCategory)};
    snapshot.captureMethod = "app";
    snapshot.capturedAt = clock_->now();
    return snapshot;
}

std::optional<std::string> CompositeContextProvider::providerIdentifier(
    std::string_view bundleID) const {
    for (const auto& provider : providers_) {
        if (provider && provider->canHandle(bundleID))
            return provider->identifier();
    }
    return std::nullopt;
}

AppCategory CompositeContextProvider::category(std::string_view bundleID) {
    return AppCatalog::category(bundleID);
}

}  // namespace wayrune
