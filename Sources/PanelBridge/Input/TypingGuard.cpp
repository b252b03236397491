#include "PanelBridge/Input/TypingGuard.hpp"

#include <algorithm>
#include <cmath>

namespace wayrune {

bool TypingGuard::isSuppressed(double t) const {
    return t >= suppressedFrom && (activeSuppressionCount > 0 || t <= suppressedUntil);
}

void TypingGuard::beginSuppression(double now) {
    if (activeSuppressionCount == 0 && now > suppressedUntil)
        suppressedFrom = now;
    ++activeSuppressionCount;
}

void TypingGuard::endSuppression(double until) {
    if (activeSuppressionCount > 1) {
        --activeSuppressionCount;
        return;
    }
    activeSuppressionCount = 0;
    suppressedUntil = std::max(suppressedFrom, until);
}

void TypingGuard::recordTextActivity(std::int32_t pid, double at) {
    if (isSuppressed(at))
        return;
    textActivity[pid] = at;
}

void TypingGuard::recordSyntheticKey(double at) {
    syntheticKeys.push_back(at);
    if (syntheticKeys.size() > maxSyntheticKeys) {
        syntheticKeys.erase(syntheticKeys.begin(),
                            syntheticKeys.end() - static_cast<std::ptrdiff_t>(maxSyntheticKeys));
    }
}

bool TypingGuard::isNearSyntheticKey(double t) const {
    return std::any_of(syntheticKeys.begin(), syntheticKeys.end(),
                       [&](double key) { return std::fabs(key - t) <= syntheticTolerance; });
}

void TypingGuard::reset() {
    const double tolerance = syntheticTolerance;
    *this = TypingGuard{};
    syntheticTolerance = tolerance;
}

}  // namespace wayrune
