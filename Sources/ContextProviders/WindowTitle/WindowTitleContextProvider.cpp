#include "ContextProviders/WindowTitle/WindowTitleContextProvider.hpp"

#include <array>

#include "ContextProviders/Browser/PrivateWindowDetector.hpp"
#include "ContextProviders/Support/AppCatalog.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/Support/TextTrimming.hpp"
#include "ContextProviders/WindowTitle/WindowTitleNormalizer.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

ContextSnapshot privateSnapshot(const HostAppInfo& host, AppCategory category, double capturedAt) {
    ContextSnapshot snapshot;
    snapshot.app = host;
    snapshot.category = category;
    snapshot.isPrivate = true;
    snapshot.captureMethod = "ax-private";
    snapshot.capturedAt = capturedAt;
    return snapshot;
}

bool identifierLooksPrivate(const std::optional<std::string>& identifier) {
    if (!identifier)
        return false;
    static constexpr std::array<std::string_view, 3> markers{"incognito", "inprivate",
                                                             "privatebrowsing"};
    return TextCleaning::containsAny(unicode::lowercased(*identifier), markers);
}

}  // namespace

WindowTitleContextProvider::WindowTitleContextProvider()
    : WindowTitleContextProvider(std::make_shared<SystemAccessibilityReader>(0.25f)) {}

WindowTitleContextProvider::WindowTitleContextProvider(
    std::shared_ptr<const AccessibilityReading> accessibility,
    std::shared_ptr<const WallClock> clock)
    : accessibility_(std::move(accessibility)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()) {}

bool WindowTitleContextProvider::canHandle(std::string_view bundleID) const {
    return !trimSpacesAndTabs(bundleID).empty();
}

std::optional<ContextSnapshot> WindowTitleContextProvider::captureContext(
    const HostAppInfo& host, const AppSettings&, const CancelToken&) const {
    if (!canHandle(host.bundleID))
        return std::nullopt;
    const AppCategory category = AppCatalog::category(host.bundleID);
    const AXNodePtr window = accessibility_ ? accessibility_->hostWindow(host.pid) : nullptr;
    if (!window) {
        ContextSnapshot snapshot;
        snapshot.app = host;
        snapshot.category = category;
        snapshot.fallbackKeys = {ContextKey::app(host.bundleID, category)};
        snapshot.captureMethod = "app";
        snapshot.capturedAt = clock_->now();
        return snapshot;
    }
    if (identifierLooksPrivate(window->identifier())) {
        return privateSnapshot(host, category, clock_->now());
    }
    return snapshot(host, window->title(), category, clock_->now());
}

ContextSnapshot WindowTitleContextProvider::snapshot(const HostAppInfo& host,
                                                     const std::optional<std::string>& rawTitle,
                                                     AppCategory category, double capturedAt) {
    const auto profile = AppCatalog::titleProfile(host.bundleID);
    if (!profile && category == AppCategory::other &&
        PrivateWindowDetector::titleLooksPrivate(rawTitle)) {
        return privateSnapshot(host, category, capturedAt);
    }
    ContextSnapshot snapshot;
    snapshot.app = host;
    snapshot.category = category;
    snapshot.windowTitle = TextCleaning::normalizedLabel(rawTitle);
    if (const auto title = WindowTitleNormalizer::normalize(rawTitle, host.appName, profile)) {
        snapshot.primaryKey = ContextKey::windowTitle(*title, host.bundleID, category);
    }
    snapshot.fallbackKeys = {ContextKey::app(host.bundleID, category)};
    snapshot.captureMethod = "ax-title";
    snapshot.capturedAt = capturedAt;
    return snapshot;
}

std::optional<std::string> WindowTitleContextProvider::normalizedTitle(
    const std::optional<std::string>& title, std::string_view bundleID, std::string_view appName) {
    return WindowTitleNormalizer::normalize(title, appName, AppCatalog::titleProfile(bundleID));
}

}  // namespace wayrune
