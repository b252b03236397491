#include "WayruneCore/WayruneConstants.hpp"

#include <algorithm>
#include <vector>

#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune::WayruneConstants {

namespace {

// "mailto:<address>[?subject=...]", or nothing when the address cannot be a mailto path.
// The address is encoded as a URL path is: characters a path may hold stay as they are.
std::optional<std::string> mailto(std::string_view address,
                                  const std::optional<std::string>& subject) {
    // A path that begins with "//" would read as an authority, and a URL without one
    // cannot have such a path.
    if (address.empty() || address.starts_with("//"))
        return std::nullopt;
    std::string url = "mailto:" + percentEncode(address, "!$&'()*+,;=:@/");
    if (subject && !subject->empty()) {
        // '&', '=', '+' and '#' are encoded too so the subject cannot add query items.
        url += "?subject=" + percentEncode(*subject, "!$'()*,;:@/?");
    }
    return url;
}

// The origin ("scheme://host[:port]") of text that parses as an http(s) URL with a host,
// or nothing. The strict parser refuses what is no URL at all ("https://ho{st"), which a
// configured address must not slip into the links.
std::optional<std::string> webOrigin(std::string_view text) {
    const auto url = URLComponents::parse(unicode::trimWhiteSpace(text));
    if (!url || !url->scheme)
        return std::nullopt;
    const std::string scheme = unicode::lowercased(*url->scheme);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    if (!url->percentEncodedHost || url->percentEncodedHost->empty())
        return std::nullopt;
    std::string origin = scheme + "://" + *url->percentEncodedHost;
    if (url->port)
        origin += ":" + std::to_string(*url->port);
    return origin;
}

}  // namespace

std::string supportEmail(const AppBundle& bundle) {
    const auto& value = bundle.infoValue(supportEmailInfoKey);
    if (value.is_string()) {
        auto trimmed = unicode::trimWhiteSpace(value.get<std::string>());
        if (trimmed.find('@') != std::string::npos)
            return trimmed;
    }
    return defaultSupportEmail;
}

std::string supportMailtoURL(const AppBundle& bundle, const std::optional<std::string>& subject) {
    if (auto url = mailto(supportEmail(bundle), subject))
        return *url;
    return *mailto(defaultSupportEmail, std::nullopt);
}

bool isSandboxEnvironment(const AppBundle&, const Environment&, WayruneBuildEnvironment mode) {
    return mode != WayruneBuildEnvironment::production;
}

std::filesystem::path applicationSupportDirectory(const AppBundle& bundle,
                                                  const Environment& environment,
                                                  WayruneBuildEnvironment mode) {
    return XDGBaseDirectories::dataHome(environment) /
           (isSandboxEnvironment(bundle, environment, mode) ? sandboxAppSupportFolderName
                                                            : productionAppSupportFolderName);
}

std::filesystem::path applicationSupportDirectory() {
    return applicationSupportDirectory(AppBundle::main(), currentProcessEnvironment(),
                                       currentBuildEnvironment());
}

std::string siteOriginURL(const AppBundle& bundle, const Environment&,
                          WayruneBuildEnvironment mode) {
    std::optional<std::string> base;
    if (mode == WayruneBuildEnvironment::production) {
        base = webOrigin(productionSiteURL);
    } else {
        const auto& configured = bundle.infoValue(siteURLInfoKey);
        if (configured.is_string())
            base = webOrigin(configured.get<std::string>());
        if (!base) {
            base = webOrigin(mode == WayruneBuildEnvironment::sandbox ? sandboxSiteURL
                                                                      : productionSiteURL);
        }
    }
    return base.value_or(fallbackSiteOrigin);
}

}  // namespace wayrune::WayruneConstants

namespace wayrune::WayruneConstants {

namespace {

bool isSiteHost(const URLComponents& url) {
    const auto host = url.host();
    if (!host)
        return false;
    const auto lowered = unicode::lowercased(*host);
    return std::find(siteHosts.begin(), siteHosts.end(), lowered) != siteHosts.end();
}

std::string_view trimmedSlashes(std::string_view path) {
    while (path.starts_with('/'))
        path.remove_prefix(1);
    while (path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

// `url` with its path replaced, or nothing when the result would not read back as a URL.
std::optional<std::string> withPath(URLComponents url, std::string_view path) {
    url.percentEncodedPath = std::string(path);
    auto text = url.string();
    if (!URLComponents::parse(text))
        return std::nullopt;
    return text;
}

}  // namespace

std::string localizedReleaseNotesURL(const std::optional<std::string>& link,
                                     const AppBundle& bundle, const Environment& environment,
                                     std::optional<AppLanguage> language,
                                     WayruneBuildEnvironment mode) {
    const bool chinese = language.value_or(WayruneL10n::shared().effectiveLanguage()) ==
                         AppLanguage::simplifiedChinese;
    const std::string_view changelogPath = chinese ? "/zh/changelog/" : "/changelog/";

    if (link) {
        if (const auto url = URLComponents::parse(*link)) {
            if (!isSiteHost(*url))
                return *link;
            const auto page = trimmedSlashes(url->percentEncodedPath);
            if (page.empty() || page == "changelog")
                return withPath(*url, changelogPath).value_or(*link);
            if (page == "zh/changelog" && !chinese)
                return withPath(*url, "/changelog/").value_or(*link);
            return *link;
        }
    }
    const auto origin = siteOriginURL(bundle, environment, mode);
    if (const auto url = URLComponents::parse(origin))
        return withPath(*url, changelogPath).value_or(origin);
    return origin;
}

}  // namespace wayrune::WayruneConstants
