#include "Updates/CurlHTTPTransport.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/WayruneError.hpp"

#include "Support/Updates/LoopbackHTTPServer.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {
namespace {

using Reply = LoopbackHTTPServer::Reply;

class CurlHTTPTransportTest : public ::testing::Test {
protected:
    HTTPResponse send(const std::string& url, double timeout = 5) {
        return send(transport, url, timeout);
    }
    HTTPResponse send(CurlHTTPTransport& through, const std::string& url, double timeout = 5) {
        HTTPRequest request;
        request.url = url;
        request.headers = {{"Accept", "application/json"}};
        request.timeout = timeout;
        return loop.runTask(through.send(request), 30);
    }
    // The error a request ends with.
    WayruneError failure(const std::string& url, double timeout = 5) {
        return failure(transport, url, timeout);
    }
    WayruneError failure(CurlHTTPTransport& through, const std::string& url, double timeout = 5) {
        try {
            const auto response = send(through, url, timeout);
            ADD_FAILURE() << "got HTTP " << response.statusCode;
        } catch (const WayruneError& error) {
            return error;
        }
        return WayruneError::storage("no failure");
    }

    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker{2};
    CurlHTTPTransport transport{loop, worker};
    LoopbackHTTPServer server;
};

TEST_F(CurlHTTPTransportTest, ReturnsEveryStatusWithLowerCasedHeaderNames) {
    server.answer("/missing", Reply{.status = 404,
                                    .headers = {{"X-Feed-Channel", "Beta"}},
                                    .body = "<html>gone</html>",
                                    .contentType = "text/html"});
    server.answer("/same", Reply{.status = 304});
    const auto missing = send(server.url("/missing"));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.body, "<html>gone</html>");
    EXPECT_EQ(missing.headers.at("content-type"), "text/html");
    EXPECT_EQ(missing.headers.at("x-feed-channel"), "Beta");
    for (const auto& [name, value] : missing.headers) {
        EXPECT_EQ(name, unicode::lowercased(name));
    }
    EXPECT_EQ(send(server.url("/same")).statusCode, 304);
}

TEST_F(CurlHTTPTransportTest, ServerThatNeverAnswersTimesOut) {
    const SilentServer silent;
    EXPECT_EQ(failure(silent.url("/feed"), 1).kind(), WayruneError::Kind::timeout);

    // The whole-transfer limit holds even when the idle limit is longer.
    CurlHTTPTransport impatient(loop, worker, {.resourceTimeout = 1});
    const auto whole = failure(impatient, silent.url("/feed"), 15);
    EXPECT_EQ(whole.kind(), WayruneError::Kind::timeout);
    EXPECT_NE(whole.message().find("timed out"), std::string::npos) << whole.message();
}

TEST_F(CurlHTTPTransportTest, BodyOverTheCapIsANetworkError) {
    const std::size_t cap = CurlHTTPTransport::Limits{}.maximumBodyBytes;
    server.answer("/full", Reply{.body = std::string(cap, 'x')});
    server.answer("/declared", Reply{.body = std::string(cap + 1, 'x')});
    server.answer("/streamed", Reply{.body = std::string(cap + 1, 'x'), .chunked = true});
    EXPECT_EQ(send(server.url("/full")).body.size(), cap);
    for (const char* path : {"/declared", "/streamed"}) {
        const auto error = failure(server.url(path));
        EXPECT_EQ(error.kind(), WayruneError::Kind::network) << path;
        EXPECT_EQ(error.message(), "The server's answer is larger than 1048576 bytes.") << path;
    }
}

TEST_F(CurlHTTPTransportTest, FollowsAFewRedirectsOnlyToHTTPSOrBackToThisMachine) {
    server.answer("/feed", Reply{.body = R"({"latestVersion":"2.0.0"})"});
    server.answer("/moved", Reply{.status = 301, .headers = {{"Location", "/feed"}}});
    server.answer("/hop1", Reply{.status = 302, .headers = {{"Location", "/hop2"}}});
    server.answer("/hop2", Reply{.status = 307, .headers = {{"Location", "/hop3"}}});
    server.answer("/hop3", Reply{.status = 308, .headers = {{"Location", "/moved"}}});
    server.answer("/away", Reply{.status = 302,
                                 .headers = {{"Location", "http://updates.example.org/feed"}}});
    LoopbackHTTPServer secure(LoopbackHTTPServer::Scheme::https);
    server.answer("/secure", Reply{.status = 302, .headers = {{"Location", secure.url("/feed")}}});

    const auto moved = send(server.url("/moved"));
    EXPECT_EQ(moved.statusCode, 200);
    EXPECT_EQ(moved.body, R"({"latestVersion":"2.0.0"})");

    const auto tooMany = failure(server.url("/hop1"));
    EXPECT_EQ(tooMany.kind(), WayruneError::Kind::network);
    EXPECT_EQ(tooMany.message(), "The server redirected more than 3 times.");

    const auto away = failure(server.url("/away"));
    EXPECT_EQ(away.kind(), WayruneError::Kind::network);
    EXPECT_EQ(away.message(),
              "Refused to follow a redirect to http://updates.example.org/feed: only https is "
              "allowed.");

    // Followed to https, where the self-signed certificate fails verification.
    const auto secured = failure(server.url("/secure"));
    EXPECT_EQ(secured.kind(), WayruneError::Kind::network);
    EXPECT_NE(secured.message().find("certificate"), std::string::npos) << secured.message();
    EXPECT_EQ(failure(secure.url("/feed")).kind(), WayruneError::Kind::network);
    EXPECT_TRUE(secure.requests().empty());
}

TEST_F(CurlHTTPTransportTest, NoServerIsANetworkError) {
    std::string closed;
    {
        const SilentServer gone;
        closed = gone.url("/feed");
    }
    const auto error = failure(closed);
    EXPECT_EQ(error.kind(), WayruneError::Kind::network);
    EXPECT_TRUE(error.message().starts_with("Could not reach the server: ")) << error.message();
}

}  // namespace
}  // namespace wayrune

namespace wayrune {
namespace {

TEST(CurlHTTPTransport, RefusesAHeaderFieldThatWouldStartAnother) {
    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker{1};
    CurlHTTPTransport transport(loop, worker);
    LoopbackHTTPServer server;
    HTTPRequest request;
    request.url = server.url("/feed");
    request.headers = {{"User-Agent", "Wayrune/1.0\r\nX-Injected: yes"}};
    try {
        loop.runTask(transport.send(request), 30);
        ADD_FAILURE() << "sent";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace wayrune
