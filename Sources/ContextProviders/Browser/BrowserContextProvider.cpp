#include "ContextProviders/Browser/BrowserContextProvider.hpp"

#include <algorithm>
#include <vector>

#include "ContextProviders/Browser/AddressBarLocator.hpp"
#include "ContextProviders/Browser/PrivateWindowDetector.hpp"
#include "ContextProviders/Support/AXTraversal.hpp"
#include "ContextProviders/Support/OSAScriptRunner.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr double appleEventBudget = 1.2;
constexpr double geckoRetryPause = 0.18;

bool hasToolbar(const AXNodePtr& window, const CancelToken& token) {
    return !AXTraversal::collect(
                window, 8, 300, AXTraversal::defaultPrunedRoles,
                [](const AXNode& node) { return node.role() == "AXToolbar"; }, token)
                .empty();
}

// The process's candidate windows other than `primary`, in the reader's order.
std::vector<AXNodePtr> otherWindows(const AccessibilityReading& accessibility, std::int32_t pid,
                                    const AXNodePtr& primary) {
    std::vector<AXNodePtr> others = accessibility.candidateWindows(pid);
    std::erase(others, primary);
    return others;
}

}  // namespace

// What one capture knows of its host.
struct BrowserContextProvider::Capture {
    const HostAppInfo& app;
    BrowserFamily family;
    std::optional<std::string> axTitle;
    const CancelToken& token;
    double capturedAt;

    ContextSnapshot base() const {
        ContextSnapshot snapshot;
        snapshot.app = app;
        snapshot.category = AppCategory::browser;
        snapshot.capturedAt = capturedAt;
        return snapshot;
    }
    ContextKey appKey() const { return ContextKey::app(app.bundleID, AppCategory::browser); }
    // Nothing about a private window is kept: no title, no address, no key.
    ContextSnapshot privateWindow(std::string method) const {
        ContextSnapshot snapshot = base();
        snapshot.isPrivate = true;
        snapshot.captureMethod = std::move(method);
        return snapshot;
    }
    ContextSnapshot appOnly() const {
        ContextSnapshot snapshot = base();
        snapshot.fallbackKeys = {appKey()};
        snapshot.captureMethod = "app";
        return snapshot;
    }
    // A site by its domain; without a usable address, the title alone.
    ContextSnapshot site(std::optional<std::string> title, const std::string& address,
                         std::string method) const {
        ContextSnapshot snapshot = base();
        snapshot.windowTitle = std::move(title);
        snapshot.fallbackKeys = {appKey()};
        snapshot.captureMethod = std::move(method);
        if (auto url = BrowserContextProvider::canonicalWebURL(address)) {
            if (auto key = ContextKey::domainFromURL(*url)) {
                snapshot.url = std::move(url);
                snapshot.primaryKey = std::move(key);
            }
        }
        return snapshot;
    }
};

BrowserContextProvider::BrowserContextProvider()
    : BrowserContextProvider(std::make_shared<OSAScriptRunner>("/usr/bin/osascript", 0.2),
                             std::make_shared<SystemAccessibilityReader>(0.25f), 1.8,
                             ChromiumEvents()) {}

BrowserContextProvider::BrowserContextProvider(
    std::shared_ptr<const ScriptRunning> scriptRunner,
    std::shared_ptr<const AccessibilityReading> accessibility, double scriptTimeout,
    std::optional<ChromiumEvents> chromium, std::shared_ptr<const MonotonicClock> uptime,
    std::shared_ptr<const WallClock> clock, std::shared_ptr<const DeadlineWaiter> pause)
    : scriptRunner_(scriptRunner ? std::move(scriptRunner)
                                 : std::make_shared<OSAScriptRunner>("/usr/bin/osascript", 0.2)),
      accessibility_(accessibility ? std::move(accessibility)
                                   : std::make_shared<SystemAccessibilityReader>(0.25f)),
      scriptTimeout_(scriptTimeout),
      chromium_(std::move(chromium)),
      uptime_(uptime ? std::move(uptime) : std::make_shared<SystemMonotonicClock>()),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()),
      pause_(pause ? std::move(pause) : systemDeadlineWaiter()) {}

bool BrowserContextProvider::canHandle(std::string_view bundleID) const {
    return AppCatalog::browserFamily(bundleID).has_value();
}

bool BrowserContextProvider::usesAppleScript(std::string_view bundleID) {
    const auto family = AppCatalog::browserFamily(bundleID);
    return family && *family != BrowserFamily::geckoAX;
}

std::optional<ContextSnapshot> BrowserContextProvider::captureContext(
    const HostAppInfo& app, const AppSettings&, const CancelToken& token) const {
    const auto family = AppCatalog::browserFamily(app.bundleID);
    if (!family)
        return std::nullopt;
    // The snapshot describes the browser as from the capture's first read: a Save
    // confirmed while it still reads is learned from it.
    const double startedAt = clock_->now();
    const AXNodePtr window = accessibility_->hostWindow(app.pid);
    const Capture capture{app, *family, window ? window->title() : std::nullopt, token, startedAt};
    // A private window is recognised before anything is asked of the browser.
    if (window && PrivateWindowDetector::axWindowLooksPrivate(window, token))
        return capture.privateWindow("ax-private");
    switch (*family) {
        case BrowserFamily::chromium:
        case BrowserFamily::arc:
        case BrowserFamily::dia:
            return scriptedSnapshot(capture);
        case BrowserFamily::safari:
            // Safari reports no window mode; a window that cannot be checked at all is
            // treated as private, so nothing is learned from it.
            if (window && hasVerifiableSafariWindowMetadata(window, token)) {
                return scriptedSnapshot(capture);
            }
            return capture.privateWindow("ax-unverified");
        case BrowserFamily::geckoAX:
            if (!window)
                return capture.appOnly();
            return geckoRead(capture, window);
    }
    return capture.appOnly();
}

std::optional<ContextSnapshot> BrowserContextProvider::scriptedSnapshot(
    const Capture& capture) const {
    const double start = uptime_->uptime();
    if (capture.family == BrowserFamily::chromium && chromium_ && capture.app.pid > 0) {
        const auto reply = chromium_->read(
            capture.app.pid, std::min(appleEventBudget, scriptTimeout_), capture.token);
        if (reply) {
            if (const auto* ok = std::get_if<BrowserScripts::Ok>(&*reply)) {
                return replySnapshot(capture, *ok, "appleevents");
            }
            if (std::holds_alternative<BrowserScripts::PrivateWindow>(*reply)) {
                return capture.privateWindow("appleevents-private");
            }
            return capture.appOnly();  // no window, not running or unrecognised: no script
        }
    }
    const double remaining = scriptTimeout_ - (uptime_->uptime() - start);
    if (capture.token.isCancelled() || !(remaining > 0))
        return capture.appOnly();
    const auto source = BrowserScripts::source(capture.family, capture.app.bundleID);
    if (!source)
        return capture.appOnly();
    const ScriptResult result = scriptRunner_->run(*source, remaining, capture.token);
    const std::string* output = scriptOutput(result);
    if (!output)
        return capture.appOnly();
    const BrowserScripts::Output reply = BrowserScripts::parse(*output);
    if (const auto* ok = std::get_if<BrowserScripts::Ok>(&reply)) {
        return replySnapshot(capture, *ok, "applescript");
    }
    if (std::holds_alternative<BrowserScripts::PrivateWindow>(reply)) {
        return capture.privateWindow("applescript-private");
    }
    return capture.appOnly();
}

ContextSnapshot BrowserContextProvider::replySnapshot(const Capture& capture,
                                                      const BrowserScripts::Ok& reply,
                                                      const std::string& method) const {
    const bool safari = capture.family == BrowserFamily::safari;
    const bool modeIsNormal =
        !safari && unicode::lowercased(unicode::trimWhiteSpace(reply.mode)) == "normal";
    // A normal Chromium window vouches for its mode, so a page titled "private window"
    // does not make it private; Safari, reporting no mode, is judged by its titles.
    if (PrivateWindowDetector::modeLooksPrivate(reply.mode, !safari) ||
        PrivateWindowDetector::titleLooksPrivate(reply.windowName) ||
        (!modeIsNormal && PrivateWindowDetector::titleLooksPrivate(reply.title))) {
        return capture.privateWindow(method + "-private");
    }
    std::optional<std::string> title;
    for (const std::optional<std::string>& candidate :
         {std::optional(reply.title), std::optional(reply.windowName), capture.axTitle}) {
        if (candidate && !candidate->empty()) {
            title = TextCleaning::normalizedLabel(candidate);
            break;
        }
    }
    return capture.site(std::move(title), reply.url, method);
}

ContextSnapshot BrowserContextProvider::geckoRead(const Capture& capture,
                                                  const AXNodePtr& window) const {
    if (auto snapshot = geckoSnapshot(capture, window, capture.axTitle))
        return *snapshot;

    // A window that shows no toolbar yet may still be loading: look once more after a
    // short pause.
    std::vector<AXNodePtr> probed = otherWindows(*accessibility_, capture.app.pid, window);
    probed.insert(probed.begin(), window);
    const bool anyToolbar = std::any_of(probed.begin(), probed.end(), [&](const AXNodePtr& w) {
        return hasToolbar(w, capture.token);
    });
    if (!anyToolbar) {
        if (capture.app.pid > 0 && !capture.token.isCancelled()) {
            pause_->wait(geckoRetryPause, capture.token);
        }
        if (!capture.token.isCancelled()) {
            if (const AXNodePtr again = accessibility_->hostWindow(capture.app.pid)) {
                if (PrivateWindowDetector::axWindowLooksPrivate(again, capture.token))
                    return capture.privateWindow("ax-private");
                const auto title = again->title();
                if (auto snapshot =
                        geckoSnapshot(capture, again, title ? title : capture.axTitle)) {
                    return *snapshot;
                }
            }
        }
    }
    ContextSnapshot snapshot = capture.appOnly();
    snapshot.windowTitle = TextCleaning::normalizedLabel(capture.axTitle);
    snapshot.captureMethod = "ax";
    return snapshot;
}

std::optional<ContextSnapshot> BrowserContextProvider::geckoSnapshot(
    const Capture& capture, const AXNodePtr& primary,
    const std::optional<std::string>& axTitle) const {
    if (const auto address = AddressBarLocator::url(primary, capture.token)) {
        return capture.site(TextCleaning::normalizedLabel(axTitle),
                            AddressBarLocator::fullAddress(*address, primary, capture.token), "ax");
    }
    const std::vector<AXNodePtr> others = otherWindows(*accessibility_, capture.app.pid, primary);
    for (const AXNodePtr& other : others) {
        if (PrivateWindowDetector::axWindowLooksPrivate(other, capture.token))
            return capture.privateWindow("ax-private");
    }
    std::optional<std::pair<std::string, std::optional<std::string>>> found;
    int count = 0;
    for (const AXNodePtr& other : others) {
        if (auto address = AddressBarLocator::url(other, capture.token)) {
            if (++count == 1)
                found.emplace(AddressBarLocator::fullAddress(*address, other, capture.token),
                              other->title());
        }
    }
    // Two other windows with addresses: no telling which tab the dialog belongs to.
    if (count != 1)
        return std::nullopt;
    const auto& [address, windowTitle] = *found;
    return capture.site(TextCleaning::normalizedLabel(windowTitle ? windowTitle : axTitle), address,
                        "ax");
}

bool BrowserContextProvider::hasVerifiableSafariWindowMetadata(const AXNodePtr& window,
                                                               const CancelToken& token) {
    if (!window->children().empty()) {
        return !AXTraversal::collect(
                    window, 6, 200, AXTraversal::defaultPrunedRoles,
                    [](const AXNode& node) {
                        return node.role() == "AXToolbar" || AddressBarLocator::isField(node);
                    },
                    token)
                    .empty();
    }
    // The getters answer trimmed, non-empty text or nothing.
    return window->title() || window->identifier() || window->description();
}

}  // namespace wayrune
