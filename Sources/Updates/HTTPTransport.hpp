#pragma once

#include "Updates/HTTPRequest.hpp"
#include "Updates/HTTPResponse.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// The update check's only way to the network, so that tests can put a server of their own
// behind it. Every HTTP answer comes back as a response, whatever its status; every
// failure to get one is a WayruneError: `timeout` when the server took too long,
// `network` otherwise; a request that cannot be sent as written (a header field holding a
// line break) is `invalidInput`. The task resumes its caller on the main loop.
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;

    virtual Task<HTTPResponse> send(HTTPRequest request) = 0;
};

}  // namespace wayrune
