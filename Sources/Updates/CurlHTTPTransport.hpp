#pragma once

#include <cstddef>

#include "Updates/HTTPTransport.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {

// The production transport: libcurl, one blocking transfer per request on the worker
// executor, so the main loop never waits for the network. Each transfer stands alone: no
// cookies, no cache, no connection shared between requests. TLS peers and host names are
// always verified.
//
// A request fails with `timeout` when no data moved for the request's own time-out (its
// `timeout`, the idle limit) or when the whole transfer, redirects included, outlasts
// `resourceTimeout`. Redirects (301, 302, 303, 307, 308) are followed up to
// `maximumRedirects` times and only to https, or to http on a loopback host when the
// request itself went over http; any other redirect, and an answer body larger than
// `maximumBodyBytes`, fail with `network`.
class CurlHTTPTransport final : public HTTPTransport {
public:
    struct Limits {
        double resourceTimeout = 20;  // seconds for the whole transfer
        std::size_t maximumBodyBytes = 1024 * 1024;
        int maximumRedirects = 3;
    };

    // `loop` and `worker` must outlive the transport and every request in flight.
    CurlHTTPTransport(MainLoop& loop, WorkerExecutor& worker, Limits limits);
    CurlHTTPTransport(MainLoop& loop, WorkerExecutor& worker);

    Task<HTTPResponse> send(HTTPRequest request) override;

private:
    // The transfer itself, redirects included, blocking the calling thread.
    HTTPResponse sendBlocking(const HTTPRequest& request) const;

    MainLoop& loop_;
    WorkerExecutor& worker_;
    Limits limits_;
};

}  // namespace wayrune
