#include "WayruneCore/WayruneConstants.hpp"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"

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

std::filesystem::path accountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

std::filesystem::path userDataFolder(const Environment& environment) {
    if (const auto xdg = environment.find("XDG_DATA_HOME");
        xdg != environment.end() && std::filesystem::path(xdg->second).is_absolute()) {
        return xdg->second;
    }
    if (const auto home = environment.find("HOME");
        home != environment.end() && std::filesystem::path(home->second).is_absolute()) {
        return std::filesystem::path(home->second) / ".local" / "share";
    }
    return accountHome() / ".local" / "share";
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
    return userDataFolder(environment) / (isSandboxEnvironment(bundle, environment, mode)
                                              ? sandboxAppSupportFolderName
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
