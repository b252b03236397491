#include "Updates/FeedUpdateService.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/WayruneError.hpp"

#include "Support/Updates/LoopbackHTTPServer.hpp"
#include "Updates/CurlHTTPTransport.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using Reply = LoopbackHTTPServer::Reply;
using Kind = WayruneError::Kind;

constexpr const char* feedPath = "/api/v1/updates/latest";

// The service end to end: the production transport against a feed on this machine.
class FeedUpdateServiceTest : public ::testing::Test {
protected:
    FeedUpdateService serviceFor(std::optional<std::string> feed, double timeout = 5) {
        return FeedUpdateService(transport, ServiceConfiguration(std::move(feed), timeout),
                                 loop.clock(), bundle);
    }
    UpdateCheckResult check(const std::string& version = "1.0.0") {
        auto service = serviceFor(server.url(feedPath));
        return loop.runTask(service.checkForUpdates(version), 30);
    }
    // The error a check against `service` ends with.
    WayruneError failure(FeedUpdateService service, const std::string& version = "1.0.0") {
        try {
            const auto result = loop.runTask(service.checkForUpdates(version), 30);
            ADD_FAILURE() << "checked: latest " << result.latestVersion;
        } catch (const WayruneError& error) {
            return error;
        }
        return WayruneError::storage("no failure");
    }
    WayruneError failureWithBody(int status, std::string body) {
        server.answer(feedPath, Reply{.status = status, .body = std::move(body)});
        return failure(serviceFor(server.url(feedPath)));
    }

    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker{2};
    CurlHTTPTransport transport{loop, worker};
    LoopbackHTTPServer server;
    AppBundle bundle{{{"CFBundleShortVersionString", "1.4.2"}}};
};

TEST_F(FeedUpdateServiceTest, ReportsTheFeedsReleaseAndSendsExactlyOneVersionItem) {
    server.answer(feedPath, Reply{.body = R"({
        "latestVersion": "v1.3.0-beta.2",
        "downloadURL": " https://wayrune.app/download/Wayrune-1.3.0.dmg ",
        "releaseNotesURL": "https://wayrune.app/changelog/",
        "minimumSystemVersion": "13.0 ",
        "sha256": "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789\n",
        "isUpdateAvailable": false,
        "channel": {"unknown": ["keys", "are", "ignored"]}})"});
    auto service = serviceFor(
        server.url(std::string(feedPath) + "?currentVersion=0.1&channel=beta&currentVersion=0.2"));
    loop.clock().setWallTime(1'750'000'000);
    const auto result = loop.runTask(service.checkForUpdates(" 1.2.0\n"), 30);

    EXPECT_EQ(result,
              (UpdateCheckResult{
                  .currentVersion = "1.2.0",
                  .latestVersion = "v1.3.0-beta.2",
                  .isUpdateAvailable = true,
                  .downloadURL = "https://wayrune.app/download/Wayrune-1.3.0.dmg",
                  .releaseNotesURL = "https://wayrune.app/changelog/",
                  .minimumSystemVersion = "13.0 ",
                  .sha256 = "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789",
                  .checkedAt = 1'750'000'000}));

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method + " " + seen[0].target + " " + seen[0].version,
              "GET /api/v1/updates/latest?channel=beta&currentVersion=1.2.0 HTTP/1.1");
    EXPECT_EQ(seen[0].headers, (std::vector<std::pair<std::string, std::string>>{
                                   {"Accept", "application/json"},
                                   {"Host", "127.0.0.1:" + std::to_string(server.port())},
                                   {"User-Agent", "Wayrune/1.4.2"}}));
}

TEST_F(FeedUpdateServiceTest, AvailabilityIsDecidedLocallyAndOptionalFieldsMayBeMissing) {
    server.answer(feedPath, Reply{.body = R"({"latestVersion":"1.0.0","isUpdateAvailable":true,
        "downloadURL":null,"sha256":null})"});
    const auto result = check("1.0.0");
    EXPECT_FALSE(result.isUpdateAvailable);
    EXPECT_EQ(result.downloadURL, std::nullopt);
    EXPECT_EQ(result.releaseNotesURL, std::nullopt);
    EXPECT_EQ(result.minimumSystemVersion, std::nullopt);
    EXPECT_EQ(result.sha256, std::nullopt);

    // A name instead of a version counts as newer unless it is the running version.
    server.answer(feedPath, Reply{.body = R"json({"latestVersion":"nightly",
        "downloadURL":"ftp://wayrune.app/x.dmg","releaseNotesURL":"javascript:alert(1)"})json"});
    const auto nightly = check("1.0.0");
    EXPECT_TRUE(nightly.isUpdateAvailable);
    EXPECT_EQ(nightly.downloadURL, std::nullopt);
    EXPECT_EQ(nightly.releaseNotesURL, std::nullopt);
    EXPECT_FALSE(check("nightly").isUpdateAvailable);
}

TEST_F(FeedUpdateServiceTest, StatusOutsideTwoHundredsFailsButAnEmptySuccessIsMalformed) {
    for (const int status : {304, 404, 500}) {
        const auto error = failureWithBody(status, R"({"latestVersion":"9.0.0"})");
        EXPECT_EQ(error.kind(), Kind::network);
        EXPECT_EQ(error.message(), "Update check failed with HTTP " + std::to_string(status) + ".");
    }
    const auto empty = failureWithBody(204, "");
    EXPECT_EQ(empty.kind(), Kind::network);
    EXPECT_EQ(empty.message(), "Malformed update feed response: The document is empty.");
}

TEST_F(FeedUpdateServiceTest, HostileBodiesAreMalformedAnswersNeverACrash) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "The document is empty."},
        {"not json", ""},
        {"[\"latestVersion\"]", "UpdateFeedResponseDTO must be a JSON object"},
        {"\"2.0.0\"", "UpdateFeedResponseDTO must be a JSON object"},
        {"null", "UpdateFeedResponseDTO must be a JSON object"},
        {"{}", "UpdateFeedResponseDTO \"latestVersion\" is missing"},
        {R"({"latestVersion":null})", "UpdateFeedResponseDTO \"latestVersion\" is null"},
        {R"({"latestVersion":2})", "UpdateFeedResponseDTO \"latestVersion\" must be a string"},
        {R"({"latestVersion":" \n "})", "UpdateFeedResponseDTO \"latestVersion\" is empty"},
        {R"({"latestVersion":"2.0","downloadURL":5})",
         "UpdateFeedResponseDTO \"downloadURL\" must be a string"},
        {R"({"latestVersion":"2.0","isUpdateAvailable":"true"})",
         "UpdateFeedResponseDTO \"isUpdateAvailable\" must be a boolean"},
        {R"({"latestVersion":"2.0","isUpdateAvailable":1})",
         "UpdateFeedResponseDTO \"isUpdateAvailable\" must be a boolean"},
        {R"({"latestVersion":"2.0","sha256":123456789012345678901234567890123})",
         "UpdateFeedResponseDTO \"sha256\" must be a string"},
        {R"({"latestVersion":"2.0","extra":1e999})", ""},
        {R"({"latestVersion":"2.0","extra":)" + deep + "}", "nests deeper"},
        {"{\"latestVersion\":\"2.0\xff\"}", ""},
        {"\xef\xbb\xbf{\"latestVersion\":\"2.0\"}\x01", ""},
    };
    for (const auto& [body, detail] : cases) {
        const auto error = failureWithBody(200, body);
        EXPECT_EQ(error.kind(), Kind::network) << body.substr(0, 60);
        EXPECT_TRUE(error.message().starts_with("Malformed update feed response: "))
            << error.message();
        EXPECT_NE(error.message().find(detail), std::string::npos) << error.message();
    }
}

TEST_F(FeedUpdateServiceTest, RefusesBeforeSendingWhatCannotBeAsked) {
    const auto blank = failure(serviceFor(server.url(feedPath)), " \t\n");
    EXPECT_EQ(blank, WayruneError::invalidInput("Current version must not be empty."));

    const auto unconfigured = failure(serviceFor(std::nullopt));
    EXPECT_EQ(unconfigured.kind(), Kind::unsupported);
    EXPECT_NE(unconfigured.message().find("\"WayruneUpdateFeedURL\""), std::string::npos);

    EXPECT_EQ(failure(serviceFor("https://way rune.app/feed")),
              WayruneError::invalidInput("Unable to construct update check URL."));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FeedUpdateServiceTest, TransportFailuresReachTheCallerUnchanged) {
    const SilentServer silent;
    const auto error = failure(serviceFor(silent.url(feedPath), 1));
    EXPECT_EQ(error.kind(), Kind::timeout);
    EXPECT_EQ(error.message(), "The request to 127.0.0.1 timed out.");
}

TEST(FeedUpdateService, EndpointReplacesEveryVersionItemAndEncodesTheValue) {
    struct NoTransport final : HTTPTransport {
        Task<HTTPResponse> send(HTTPRequest) override { co_return HTTPResponse{}; }
    } transport;
    const SystemWallClock clock;
    const auto endpoint = [&](const std::string& feed, const std::string& version) {
        return FeedUpdateService(transport, ServiceConfiguration(feed, 15), clock)
            .makeUpdateEndpointURL(version);
    };
    EXPECT_EQ(endpoint("https://api.wayrune.app/latest", "1.2.0"),
              "https://api.wayrune.app/latest?currentVersion=1.2.0");
    EXPECT_EQ(endpoint("https://api.wayrune.app/latest?", "1.2.0"),
              "https://api.wayrune.app/latest?currentVersion=1.2.0");
    EXPECT_EQ(endpoint("https://api.wayrune.app/latest?current%56ersion=9&a=1&currentVersion#top",
                       "1.2.0"),
              "https://api.wayrune.app/latest?a=1&currentVersion=1.2.0#top");
    EXPECT_EQ(endpoint("https://api.wayrune.app/latest?a=1", "1.0 beta&x=y+z#"),
              "https://api.wayrune.app/latest?a=1&currentVersion=1.0%20beta%26x%3Dy%2Bz%23");
}

TEST(FeedUpdateService, DownloadLinksMustBeSecureAndDigestsSixtyFourHexDigits) {
    using S = FeedUpdateService;
    EXPECT_EQ(S::parseSecureDownloadURL(" https://Wayrune.app/Get.dmg "),
              "https://Wayrune.app/Get.dmg");
    EXPECT_EQ(S::parseSecureDownloadURL("HTTP://LocalHost:8080/x.dmg"),
              "HTTP://LocalHost:8080/x.dmg");
    EXPECT_EQ(S::parseSecureDownloadURL("http://127.0.0.1/x.dmg"), "http://127.0.0.1/x.dmg");
    EXPECT_EQ(S::parseSecureDownloadURL("http://wayrune.app/x.dmg"), std::nullopt);
    EXPECT_EQ(S::parseSecureDownloadURL("http://127.0.0.1.evil.org/x.dmg"), std::nullopt);
    EXPECT_EQ(S::parseSecureDownloadURL("ftp://wayrune.app/x.dmg"), std::nullopt);
    EXPECT_EQ(S::parseSecureDownloadURL("file:///tmp/x.dmg"), std::nullopt);
    EXPECT_EQ(S::parseSecureDownloadURL(std::nullopt), std::nullopt);

    const std::string digest(64, 'a');
    EXPECT_EQ(S::normalizeSHA256(" " + std::string(64, 'A') + "\n"), digest);
    EXPECT_EQ(S::normalizeSHA256(std::string(63, 'a')), std::nullopt);
    EXPECT_EQ(S::normalizeSHA256(std::string(65, 'a')), std::nullopt);
    EXPECT_EQ(S::normalizeSHA256(std::string(63, 'a') + "g"), std::nullopt);
    EXPECT_EQ(S::normalizeSHA256(std::string(32, 'a') + " " + std::string(31, 'a')), std::nullopt);
    EXPECT_EQ(S::normalizeSHA256(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace wayrune
