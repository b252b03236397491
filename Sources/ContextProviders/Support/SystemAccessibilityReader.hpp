#pragma once

#include <memory>

#include "ContextProviders/Support/AXPlatform.hpp"
#include "ContextProviders/Support/AccessibilityReading.hpp"

namespace wayrune {

// The reader over the platform's Accessibility interface. Every context provider builds
// it with a messaging time-out of 0.25 seconds. Without a platform it uses the
// unavailable one, which reports no trust, so it finds no windows.
class SystemAccessibilityReader final : public AccessibilityReading {
public:
    static constexpr std::size_t maxListedWindows = 6;

    explicit SystemAccessibilityReader(float messagingTimeout = 0.25f,
                                       std::shared_ptr<const AXPlatform> platform = nullptr);

    float messagingTimeout() const { return messagingTimeout_; }

    bool isProcessTrusted() const override;
    AXNodePtr focusedWindow(std::int32_t pid) const override;
    std::vector<AXNodePtr> candidateWindows(std::int32_t pid) const override;

private:
    AXPlatformElementPtr application(std::int32_t pid) const;
    AXNodePtr wrap(AXPlatformElementPtr element) const;

    float messagingTimeout_;
    std::shared_ptr<const AXPlatform> platform_;
};

}  // namespace wayrune
