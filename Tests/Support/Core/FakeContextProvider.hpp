#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Core/BlockingScript.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"

namespace wayrune {

// A context provider a test scripts: it handles the bundle identifiers it is told (every
// one when told none), answers captures through `capture` (nothing by default; holding
// makes a capture block its worker thread until released or cancelled) and logs each
// capture. Safe from any thread, as captures run on workers.
class FakeContextProvider final : public ContextProviderProtocol {
public:
    struct CaptureCall {
        HostAppInfo app;
        AppSettings settings;
        bool cancelledOnEntry = false;
    };

    explicit FakeContextProvider(std::string identifier = "fake",
                                 std::set<std::string, std::less<>> bundleIDs = {});

    std::string identifier() const override { return identifier_; }
    bool canHandle(std::string_view bundleID) const override;
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& app,
                                                  const AppSettings& settings,
                                                  const CancelToken& token) const override;

    std::vector<CaptureCall> captureCalls() const;
    std::vector<std::string> canHandleCalls() const;

    mutable BlockingScript<std::optional<ContextSnapshot>> capture;

private:
    std::string identifier_;
    std::set<std::string, std::less<>> bundleIDs_;
    mutable std::mutex mutex_;
    mutable std::vector<CaptureCall> captureCalls_;
    mutable std::vector<std::string> canHandleCalls_;
};

}  // namespace wayrune
