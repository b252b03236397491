#include "Support/Core/FakeContextProvider.hpp"

namespace wayrune {

FakeContextProvider::FakeContextProvider(std::string identifier,
                                         std::set<std::string, std::less<>> bundleIDs)
    : identifier_(std::move(identifier)), bundleIDs_(std::move(bundleIDs)) {}

bool FakeContextProvider::canHandle(std::string_view bundleID) const {
    {
        std::lock_guard lock(mutex_);
        canHandleCalls_.emplace_back(bundleID);
    }
    return bundleIDs_.empty() || bundleIDs_.contains(bundleID);
}

std::optional<ContextSnapshot> FakeContextProvider::captureContext(const HostAppInfo& app,
                                                                   const AppSettings& settings,
                                                                   const CancelToken& token) const {
    {
        std::lock_guard lock(mutex_);
        captureCalls_.push_back({app, settings, token.isCancelled()});
    }
    return capture.answer(token);
}

std::vector<FakeContextProvider::CaptureCall> FakeContextProvider::captureCalls() const {
    std::lock_guard lock(mutex_);
    return captureCalls_;
}

std::vector<std::string> FakeContextProvider::canHandleCalls() const {
    std::lock_guard lock(mutex_);
    return canHandleCalls_;
}

}  // namespace wayrune
