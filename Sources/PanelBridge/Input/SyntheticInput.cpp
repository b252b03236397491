#include "PanelBridge/Input/SyntheticInput.hpp"

#include <algorithm>
#include <cmath>

#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/Input/KeyCodes.hpp"
#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {
bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
}  // namespace

std::vector<std::u16string> unicodeChunks(std::u16string_view units, std::size_t maxUnits) {
    maxUnits = std::max<std::size_t>(maxUnits, 2);
    std::vector<std::u16string> chunks;
    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t length = std::min(maxUnits, units.size() - start);
        const bool last = start + length == units.size();
        if (!last && isHighSurrogate(units[start + length - 1]))
            --length;
        chunks.emplace_back(units.substr(start, length));
        start += length;
    }
    return chunks;
}

bool clickIsRecent(double secondsSinceMouseUp, double secondsSinceStart, double secondsSinceKeyDown,
                   double window) {
    const double b = secondsSinceMouseUp;
    if (std::isnan(b) || b < 0)
        return false;
    if (!(b <= secondsSinceStart) || !(b <= window))
        return false;
    const double k = secondsSinceKeyDown;
    if (std::isfinite(k) && k >= 0)
        return k > b;
    return std::isfinite(b);
}

// ---- SyntheticInput ----------------------------------------------------------------

namespace {

// The driver's key-monitor primitives as the tracker's seam; the monitor stamps each key
// with the wall clock.
class DriverKeyMonitoring final : public KeyDownMonitoring {
public:
    DriverKeyMonitoring(PanelAXDriver& driver, MainLoop& loop, const WallClock& clock)
        : driver_(driver), loop_(loop), clock_(clock) {}

    bool canInstallHere() const override { return loop_.isMainThread(); }
    std::vector<Token> addKeyDownMonitors(KeyHandler handler) override {
        const WallClock* clock = &clock_;
        const bool installed = driver_.installKeyDownMonitors(
            [handler = std::move(handler), clock](std::uint16_t keyCode, std::uint64_t flags) {
                handler(keyCode, flags, clock->now());
            });
        if (!installed)
            return {};
        return {std::make_shared<int>(0)};
    }
    void removeMonitors(std::vector<Token>) override {
        if (loop_.isMainThread()) {
            driver_.removeKeyDownMonitors();
        } else {
            PanelAXDriver* driver = &driver_;
            loop_.post([driver] { driver->removeKeyDownMonitors(); });
        }
    }

private:
    PanelAXDriver& driver_;
    MainLoop& loop_;
    const WallClock& clock_;
};

}  // namespace

SyntheticInput::SyntheticInput(PanelAXDriver& driver, MainLoop& loop, const WallClock& clock)
    : driver_(driver),
      loop_(loop),
      clock_(clock),
      tracker_(std::make_shared<CancelKeyTracker>(
          std::make_shared<DriverKeyMonitoring>(driver, loop, clock))) {}

SyntheticInput::~SyntheticInput() {
    tracker_->removeAll();
}

bool SyntheticInput::isFrontmost(std::int32_t pid, std::optional<std::int32_t> hostPID) {
    const auto front = driver_.frontmostProcess();
    if (!front)
        return false;
    return *front == pid || (hostPID && *front == *hostPID);
}

bool SyntheticInput::postKey(std::uint16_t keyCode, bool command, bool shift, std::int32_t toPID,
                             std::optional<std::int32_t> hostPID, const CancelToken& token) {
    if (!isFrontmost(toPID, hostPID))
        return false;
    if (token.isCancelled())
        return false;
    if (!driver_.postKeyEvents(keyCode, postedKeyFlags(command, shift)))
        return false;
    // Only an Escape that was really posted may explain away the user's own Escape.
    if (keyCode == KeyCode::escape && !command && !shift)
        tracker_->noteSyntheticCancel(clock_.now());
    return true;
}

void SyntheticInput::postUnicodeString(std::string_view text) {
    for (const auto& chunk : unicodeChunks(unicode::toUTF16(text))) {
        driver_.postUnicodeEvents(chunk);  // a chunk that cannot be made is skipped
    }
}

bool SyntheticInput::ownsField(const AXNodeRef& field, std::int32_t pid,
                               std::optional<std::int32_t> hostPID, const CancelToken& token) {
    if (token.isCancelled())
        return false;
    if (!isFrontmost(pid, hostPID))
        return false;
    const auto focused = driver_.focusedElement(pid, hostPID);
    return focused && *focused == field;
}

bool SyntheticInput::fieldHolds(const AXNodeRef& field, const std::string& normalizedPath) {
    const auto text = driver_.readText(field);
    return text && PathUtilities::normalizeDirectory(text->value) == normalizedPath;
}

Task<bool> SyntheticInput::injectGoToPath(std::string path, AXNodeRef field, std::int32_t pid,
                                          std::optional<std::int32_t> hostPID, CancelToken token) {
    const std::string wanted = PathUtilities::normalizeDirectory(path);

    if (!ownsField(field, pid, hostPID, token))
        co_return false;
    if (!field.isMock())
        driver_.setValue(field, "");
    co_await sleep(0.025, token);

    if (!ownsField(field, pid, hostPID, token))
        co_return false;
    postUnicodeString(path);
    co_await sleep(0.09, token);
    if (fieldHolds(field, wanted))
        co_return true;

    if (!ownsField(field, pid, hostPID, token))
        co_return false;
    postKey(KeyCode::a, true, false, pid, hostPID, token);
    co_await sleep(0.02, token);

    if (!ownsField(field, pid, hostPID, token))
        co_return false;
    postKey(KeyCode::deleteKey, false, false, pid, hostPID, token);
    co_await sleep(0.02, token);

    if (!ownsField(field, pid, hostPID, token))
        co_return false;
    postUnicodeString(path);
    co_await sleep(0.09, token);
    co_return fieldHolds(field, wanted);
}

std::optional<AXPoint> SyntheticInput::recentClick(double since, double window) {
    const double sinceMouseUp = driver_.secondsSinceLastMouseUp();
    const double sinceStart = clock_.now() - since;
    if (!clickIsRecent(sinceMouseUp, sinceStart, driver_.secondsSinceLastKeyDown(), window)) {
        return std::nullopt;
    }
    return driver_.pointerLocation();
}

bool SyntheticInput::wasCancelledByKey(double since) {
    if (driver_.isEscapeKeyDown())
        return true;
    return tracker_->wasCancelled(since, clock_.now());
}

std::optional<double> SyntheticInput::confirmedByKeyAt(double since, double window) {
    return tracker_->confirmedAt(since, clock_.now(), window);
}

Task<void> SyntheticInput::sleep(double seconds, CancelToken token) {
    if (!(seconds > 0)) {
        co_await yieldToLoop(loop_);
        co_return;
    }
    try {
        co_await wayrune::sleep(loop_, seconds, token);
    } catch (const CancelledError&) {
        // A called-off pause simply ends; the caller notices the cancellation itself.
    }
}

void SyntheticInput::installKeyMonitorsIfNeeded() {
    tracker_->installIfNeeded();
}

void SyntheticInput::removeKeyMonitors() {
    tracker_->removeAll();
}

}  // namespace wayrune
