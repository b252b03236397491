#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Favicons/BrowserProfileRoots.hpp"

namespace wayrune::FaviconQuery {

// Largest icon payload, in bytes, that is fetched from a browser's database.
inline constexpr int maxImageBytes = 524'288;
// Rows fetched per lookup: the best candidates, tried in order until one decodes.
inline constexpr int candidateLimit = 3;

// The origins whose pages may carry the icon of a normalised host: "https://" and
// "http://" for the host itself and, when it contains a ".", for "www." + host, in that
// order ("example.com" gives four, "localhost" two). Empty host, no origins.
std::vector<std::string> origins(std::string_view host);

// The statement that ranks the icons of pages under `originCount` origins, bound as ?1,
// ?2, ... in order. A page belongs to an origin when its URL begins with the origin and
// then "/" or ":" (a port), compared as ranges so the URL index serves it; it is the home
// page when it is the origin followed by "/" alone. Icons of a home page come first, then
// icons used by more pages, then fresher ones; within an icon the narrowest bitmap at
// least 64 wide wins, else the widest. Only payloads of 1 to `maxImageBytes` bytes and at
// most `candidateLimit` rows come back, each one column: the image bytes.
std::string statement(BrowserFamily family, std::size_t originCount);

// Firefox keeps a site's own "/favicon.ico" as a root icon (`moz_icons.root = 1`) that no
// page links to: the statement that ranks the root icons under the same origins, for when
// the pages give nothing. Fresher icons first, then by the same width rule; the same
// payload and row limits.
std::string firefoxRootStatement(std::size_t originCount);

}  // namespace wayrune::FaviconQuery
