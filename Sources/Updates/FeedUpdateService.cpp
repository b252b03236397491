#include "Updates/FeedUpdateService.hpp"

#include <algorithm>
#include <vector>

#include "Updates/SemanticVersion.hpp"
#include "Updates/ServiceJSONCodec.hpp"
#include "Updates/UpdateFeedResponseDTO.hpp"
#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

constexpr const char* queryVersionName = "currentVersion";
// What a query value may hold unencoded; "&", "=", "+" and "#" are encoded so that the
// version cannot add items or end the query.
constexpr std::string_view queryValueAllowed = "!$'()*,;:@/?";

WayruneError unbuildableURL() {
    return WayruneError::invalidInput("Unable to construct update check URL.");
}

// The items of a query ("a=1&b=2"); an empty query has none.
std::vector<std::string> queryItems(const std::optional<std::string>& query) {
    std::vector<std::string> items;
    if (!query || query->empty())
        return items;
    std::string_view rest = *query;
    for (;;) {
        const auto amp = rest.find('&');
        items.emplace_back(rest.substr(0, amp));
        if (amp == std::string_view::npos)
            return items;
        rest.remove_prefix(amp + 1);
    }
}

bool isVersionItem(std::string_view item) {
    const auto name = item.substr(0, item.find('='));
    return percentDecode(name).value_or(std::string(name)) == queryVersionName;
}

std::string joined(const std::vector<std::string>& items) {
    std::string query;
    for (const auto& item : items) {
        if (!query.empty())
            query += '&';
        query += item;
    }
    return query;
}

std::string userAgent(const AppBundle& bundle) {
    const auto& version = bundle.infoValue("CFBundleShortVersionString");
    return std::string(WayruneConstants::appName) + "/" +
           (version.is_string() ? version.get<std::string>() : std::string("1.0.0"));
}

UpdateFeedResponseDTO decodeFeed(const std::string& body) {
    try {
        return UpdateFeedResponseDTO::fromJSON(ServiceJSONCodec::parse(body));
    } catch (const WayruneError& error) {
        throw WayruneError::network("Malformed update feed response: " + error.message());
    }
}

}  // namespace

FeedUpdateService::FeedUpdateService(HTTPTransport& transport, ServiceConfiguration configuration,
                                     const WallClock& clock, const AppBundle& bundle)
    : transport_(transport),
      configuration_(std::move(configuration)),
      clock_(clock),
      bundle_(bundle) {}

Task<UpdateCheckResult> FeedUpdateService::checkForUpdates(std::string currentVersion) {
    const auto version = unicode::trimWhiteSpace(currentVersion);
    if (version.empty())
        throw WayruneError::invalidInput("Current version must not be empty.");
    auto sending = transport_.send(makeRequest(version));
    const HTTPResponse response = co_await std::move(sending);
    co_return makeResult(version, response);
}

std::string FeedUpdateService::makeUpdateEndpointURL(const std::string& version) const {
    if (!configuration_.updateFeedURL) {
        throw WayruneError::unsupported(
            std::string("The update feed URL is not configured. Set the key \"") +
            WayruneConstants::updateFeedURLInfoKey + "\" in the information dictionary.");
    }
    auto url = URLComponents::parse(*configuration_.updateFeedURL);
    if (!url)
        throw unbuildableURL();
    auto items = queryItems(url->percentEncodedQuery);
    std::erase_if(items, isVersionItem);
    items.push_back(std::string(queryVersionName) + "=" +
                    percentEncode(version, queryValueAllowed));
    url->percentEncodedQuery = joined(items);
    auto text = url->string();
    if (!URLComponents::parse(text))
        throw unbuildableURL();
    return text;
}

HTTPRequest FeedUpdateService::makeRequest(const std::string& version) const {
    HTTPRequest request;
    request.url = makeUpdateEndpointURL(version);
    request.method = "GET";
    request.headers = {{"Accept", "application/json"}, {"User-Agent", userAgent(bundle_)}};
    request.timeout = configuration_.requestTimeout;
    return request;
}

UpdateCheckResult FeedUpdateService::makeResult(const std::string& currentVersion,
                                                const HTTPResponse& response) const {
    if (response.statusCode < 200 || response.statusCode > 299) {
        throw WayruneError::network("Update check failed with HTTP " +
                                    std::to_string(response.statusCode) + ".");
    }
    const auto feed = decodeFeed(response.body);
    UpdateCheckResult result;
    result.currentVersion = currentVersion;
    result.latestVersion = feed.latestVersion;
    result.isUpdateAvailable = SemanticVersion::isNewer(feed.latestVersion, currentVersion);
    result.downloadURL = parseSecureDownloadURL(feed.downloadURL);
    result.releaseNotesURL = ServiceConfiguration::parseHTTPURL(feed.releaseNotesURL);
    result.minimumSystemVersion = feed.minimumSystemVersion;
    result.sha256 = normalizeSHA256(feed.sha256);
    result.checkedAt = clock_.now();
    return result;
}

std::optional<std::string> FeedUpdateService::parseSecureDownloadURL(
    const std::optional<std::string>& text) {
    auto parsed = ServiceConfiguration::parseHTTPURL(text);
    if (!parsed)
        return std::nullopt;
    const auto url = URLComponents::parse(*parsed);
    const auto scheme = unicode::lowercased(url->scheme.value_or(""));
    if (scheme == "https")
        return parsed;
    const auto host = unicode::lowercased(url->host().value_or(""));
    if (scheme == "http" && (host == "localhost" || host == "127.0.0.1"))
        return parsed;
    return std::nullopt;
}

std::optional<std::string> FeedUpdateService::normalizeSHA256(
    const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    auto digest = unicode::lowercased(unicode::trimWhiteSpace(*text));
    const bool hex = std::all_of(digest.begin(), digest.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (digest.size() != 64 || !hex)
        return std::nullopt;
    return digest;
}

}  // namespace wayrune
