#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace wayrune {

// The context provider for web browsers: the front tab's site, keyed by its domain, and
// whether the window is private.
class BrowserContextProvider {
public:
    // ---- Web-address helpers (defined in BrowserWebAddress.cpp) ----

    // Hosts on which a project is named by two path segments (account and project).
    static const std::set<std::string, std::less<>> twoSegmentHosts;

    // The address as a web URL when it is a plausible one: trimmed, without spaces, an
    // http(s) URL (a missing scheme becomes "https://") whose host has a dot, is
    // "localhost" or is an address literal. Text with "://" comes back as trimmed.
    static std::optional<std::string> canonicalWebURL(std::string_view address);

    // The URL path prefix that names a site's section or project ("host/segment"), or
    // nothing when the path begins with an opaque identifier or is empty.
    static std::optional<std::string> meaningfulPathPrefix(std::string_view url);
};

}  // namespace wayrune
