#include "PanelBridge/Jump/FilenameProtection.hpp"

#include <cmath>

#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/Jump/PanelNavigationHost.hpp"

namespace wayrune {

FilenameProtection::FilenameProtection(PanelNavigationHost& host, PanelAXDriver& driver,
                                       const WallClock& clock)
    : host_(host), driver_(driver), clock_(clock) {}

std::optional<FilenameSnapshot> FilenameProtection::snapshotFilename(const Uuid& panelID) {
    const auto panel = host_.machine().panel(panelID);
    if (!panel || panel->info.action != PanelActionType::save)
        return std::nullopt;
    auto node = panel->filenameNode;
    if (!node) {
        const auto attributes = driver_.attributes(panel->key);
        if (attributes.role.empty())
            return std::nullopt;
        const auto detection =
            host_.detect(panel->key, attributes, panel->pid, panel->info.servicePID.has_value());
        if (!detection || !detection->classification.filenameField)
            return std::nullopt;
        node = detection->classification.filenameField->node;
    }
    const auto text = driver_.readText(*node);
    if (!text)
        return std::nullopt;
    FilenameSnapshot snapshot;
    snapshot.value = text->value;
    snapshot.selectionLocation = text->selectionLocation;
    snapshot.selectionLength = text->selectionLength;
    snapshot.capturedAt = clock_.now();
    snapshot.userIsTyping = isUserTyping(panelID, host_.typingGuardInterval());
    return snapshot;
}

bool FilenameProtection::isUserTyping(const Uuid& panelID, double within) {
    const auto panel = host_.machine().panel(panelID);
    if (!panel)
        return false;
    const auto front = driver_.frontmostProcess();
    const bool away = !front || (*front != panel->pid && *front != panel->info.host.pid);
    const double now = clock_.now();
    const TypingGuard guard = host_.typing();  // one consistent state per check
    const double sinceKeyDown = driver_.secondsSinceLastKeyDown();
    if (!(within > 0))
        return false;

    const double appearedAt = panel->info.appearedAt;
    if (const auto text = guard.textActivity.find(panel->pid); text != guard.textActivity.end()) {
        if (text->second > appearedAt && now - text->second <= within)
            return true;
    }
    if (!std::isfinite(sinceKeyDown) || sinceKeyDown < 0 || away || sinceKeyDown > within) {
        return false;
    }
    const double keyTime = now - sinceKeyDown;
    if (!(keyTime > appearedAt))
        return false;
    if (guard.isSuppressed(keyTime))
        return false;
    if (guard.isNearSyntheticKey(keyTime))
        return false;
    return true;
}

bool FilenameProtection::hasUserActedSinceAppeared(const Uuid& panelID) {
    const auto panel = host_.machine().panel(panelID);
    if (!panel)
        return false;
    const double appearedAt = panel->info.appearedAt;
    const double now = clock_.now();
    const TypingGuard guard = host_.typing();
    if (const auto text = guard.textActivity.find(panel->pid); text != guard.textActivity.end()) {
        if (text->second > appearedAt)
            return true;
    }
    const auto actedAfterAppearing = [&](double secondsAgo) {
        if (!std::isfinite(secondsAgo) || secondsAgo < 0)
            return false;
        const double at = now - secondsAgo;
        return at > appearedAt && !guard.isSuppressed(at) && !guard.isNearSyntheticKey(at);
    };
    return actedAfterAppearing(driver_.secondsSinceLastKeyDown()) ||
           actedAfterAppearing(driver_.secondsSinceLastMouseUp());
}

bool FilenameProtection::restore(const FilenameSnapshot& snapshot,
                                 const std::optional<AXNodeRef>& node,
                                 const std::function<bool()>& isCurrent) {
    if (!node)
        return false;
    if (!isCurrent())
        return false;
    if (!node->isMock()) {
        const auto before = driver_.readText(*node);
        if (!before || before->value != snapshot.value)
            driver_.setValue(*node, snapshot.value);
        driver_.setFocused(*node, true);
        driver_.setSelectedRange(*node,
                                 AXRange{snapshot.selectionLocation, snapshot.selectionLength});
    }
    const auto after = driver_.readText(*node);
    return after && after->value == snapshot.value;
}

void FilenameProtection::restoreText(const FilenameSnapshot& snapshot, const AXNodeRef& node) {
    if (node.isMock())
        return;
    const auto before = driver_.readText(node);
    if (before && before->value != snapshot.value)
        driver_.setValue(node, snapshot.value);
}

}  // namespace wayrune
