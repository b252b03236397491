#include "SettingsUI/Favicons/FaviconQuery.hpp"

namespace wayrune::FaviconQuery {

namespace {

// The pieces in which the two browser families' schemas differ.
struct Flavour {
    const char* urlColumn;
    const char* pageSource;
    const char* dataColumn;
    const char* iconJoin;
    const char* freshness;
};

constexpr Flavour chromiumFlavour{
    "m.page_url",
    "icon_mapping m",
    "b.image_data",
    "favicon_bitmaps b ON b.icon_id",
    "max(b.last_updated, b.last_requested)",
};

constexpr Flavour firefoxFlavour{
    "p.page_url",  "moz_pages_w_icons p JOIN moz_icons_to_pages m ON m.page_id = p.id",
    "b.data",      "moz_icons b ON b.id",
    "b.expire_ms",
};

std::string placeholder(std::size_t index) {
    return "?" + std::to_string(index + 1);
}

std::string joined(std::size_t count, const auto& piece, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += separator;
        }
        text += piece(i);
    }
    return text;
}

// The URL lies in [origin + "/", origin + "0") or [origin + ":", origin + ";"): the origin
// followed by a path or by a port, but not by more host ("example.community").
std::string rangeCondition(const std::string& url, const std::string& origin) {
    return "(" + url + " >= " + origin + " || '/' AND " + url + " < " + origin + " || '0') OR (" +
           url + " >= " + origin + " || ':' AND " + url + " < " + origin + " || ';')";
}

}  // namespace

std::vector<std::string> origins(std::string_view host) {
    if (host.empty()) {
        return {};
    }
    std::vector<std::string> variants{std::string(host)};
    if (host.find('.') != std::string_view::npos) {
        variants.push_back("www." + std::string(host));
    }
    std::vector<std::string> result;
    for (const std::string& variant : variants) {
        result.push_back("https://" + variant);
        result.push_back("http://" + variant);
    }
    return result;
}

std::string statement(BrowserFamily family, std::size_t originCount) {
    const Flavour& f = family == BrowserFamily::firefox ? firefoxFlavour : chromiumFlavour;
    const std::string url = f.urlColumn;
    const std::string data = f.dataColumn;
    const std::string roots = joined(
        originCount, [](std::size_t i) { return placeholder(i) + " || '/'"; }, ", ");
    const std::string ranges = joined(
        originCount, [&](std::size_t i) { return rangeCondition(url, placeholder(i)); }, " OR ");
    return "WITH pages AS MATERIALIZED (\n    SELECT m.icon_id, " + url + " IN (" + roots +
           ") AS is_root\n    FROM " + f.pageSource + "\n    WHERE " + ranges +
           "\n), matches AS (\n    SELECT icon_id, max(is_root) AS homepage, count(*) AS uses\n"
           "    FROM pages GROUP BY icon_id\n)\nSELECT " +
           data + " FROM matches JOIN " + f.iconJoin + " = matches.icon_id\nWHERE length(" + data +
           ") BETWEEN 1 AND " + std::to_string(maxImageBytes) +
           "\nORDER BY homepage DESC, uses DESC, " + f.freshness +
           " DESC, min(b.width, 64) DESC, b.width ASC\nLIMIT " + std::to_string(candidateLimit);
}

std::string firefoxRootStatement(std::size_t originCount) {
    const std::string ranges = joined(
        originCount, [&](std::size_t i) { return rangeCondition("icon_url", placeholder(i)); },
        " OR ");
    return "SELECT data FROM moz_icons\nWHERE root = 1 AND (" + ranges +
           ")\nAND length(data) BETWEEN 1 AND " + std::to_string(maxImageBytes) +
           "\nORDER BY expire_ms DESC, min(width, 64) DESC, width ASC\nLIMIT " +
           std::to_string(candidateLimit);
}

}  // namespace wayrune::FaviconQuery
