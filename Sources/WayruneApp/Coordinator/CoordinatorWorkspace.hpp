#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// What the coordinator asks of the desktop besides the dialog bridge: the frontmost and
// running applications, activation notifications, this process, and handing a link to the
// desktop. Main thread only. Each operation says what it answers where the platform cannot
// tell.
class CoordinatorWorkspace {
public:
    // An application became active: its process and bundle identifier, each absent when
    // the notification did not carry it.
    using ActivationListener =
        std::function<void(std::optional<std::int32_t> pid, std::optional<std::string> bundleID)>;
    using Token = std::uint64_t;

    virtual ~CoordinatorWorkspace() = default;

    // The bundle identifier of the frontmost application; nothing when unknown.
    virtual std::optional<std::string> frontmostBundleID() = 0;
    // Whether at least one running application has this bundle identifier; false where
    // applications cannot be listed.
    virtual bool isApplicationRunning(std::string_view bundleID) = 0;
    // Whether this application is the active one; false when unknown.
    virtual bool isThisApplicationActive() = 0;
    virtual std::int32_t thisProcessID() = 0;

    // Registers for application activations; the listener is called on the main thread,
    // never from inside this call. A platform without notifications returns a token and
    // never calls it.
    virtual Token addActivationObserver(ActivationListener listener) = 0;
    virtual void removeActivationObserver(Token token) = 0;

    // Hands `url` to the desktop's handler for its scheme. True when a handler took it;
    // false when none could be started or it refused.
    virtual bool openURL(const std::string& url) = 0;

    // The operating system's name and version for people ("Debian GNU/Linux 12 (6.1.0)").
    virtual std::string systemVersion() = 0;
};

// The general clipboard, for text the user pastes elsewhere. Main thread only.
class GeneralPasteboard {
public:
    virtual ~GeneralPasteboard() = default;
    // Replaces the clipboard's content with `text` as plain text. False when the clipboard
    // could not be written (no clipboard, or it does not hold the text afterwards).
    virtual bool setPlainText(const std::string& text) = 0;
};

}  // namespace wayrune
