#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ContextProviders/Support/AppCatalog.hpp"

namespace wayrune {

// The text protocol between this application and scriptable browsers: a script per
// browser family that answers with one line of fields separated by U+001F, and the
// reader of that line.
//
//   not running     "NOTRUNNING"
//   no window       "NOWINDOW"
//   private window  "PRIVATE", mode, window name
//   ordinary window "OK", mode, window name, URL, title
//
// A page chooses its own title, so the scripts remove U+001F from every value before
// joining; a page can therefore never add a field, and an "OK" line with more than five
// fields is refused as unrecognised rather than read with shifted fields.
struct BrowserScripts {
    // An ordinary window. `mode` is empty for Safari, which reports none; any field may
    // be empty, and AppleScript's "missing value" reads as empty.
    struct Ok {
        std::string mode;
        std::string windowName;
        std::string url;
        std::string title;
        bool operator==(const Ok&) const = default;
    };
    // A window whose mode (for example "incognito") makes it private.
    struct PrivateWindow {
        std::string mode;
        std::string windowName;
        bool operator==(const PrivateWindow&) const = default;
    };
    struct NoWindow {
        bool operator==(const NoWindow&) const = default;
    };
    struct NotRunning {
        bool operator==(const NotRunning&) const = default;
    };
    // Empty, incomplete or none of the above.
    struct Unrecognized {
        bool operator==(const Unrecognized&) const = default;
    };
    using Output = std::variant<Ok, PrivateWindow, NoWindow, NotRunning, Unrecognized>;

    // The AppleScript for `family`, addressing the browser by `bundleID`. Nothing for
    // `geckoAX` (read through Accessibility) and for an identifier that is empty, longer
    // than 155 characters, or holds anything but ASCII letters, digits, ".", "-" and "_"
    // (it is written into the script between quotes).
    static std::optional<std::string> source(BrowserFamily family, std::string_view bundleID);

    // The reply of the script tool's standard output; never fails.
    static Output parse(std::string_view output);

    // True when the identifier may be written into a script.
    static bool isAcceptableBundleID(std::string_view bundleID);
};

}  // namespace wayrune
