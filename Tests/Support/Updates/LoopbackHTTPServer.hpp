#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wayrune {

// A real HTTP server on 127.0.0.1 at a port the system picks, serving canned replies on
// its own thread and recording every request it saw. It runs from construction to
// destruction.
class LoopbackHTTPServer {
public:
    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers{};  // names as written
        std::string body{};
        std::string contentType = "application/json";
        bool chunked = false;  // sent without a length, in pieces
    };
    struct SeenRequest {
        std::string method;
        std::string target;   // path and query, as on the request line
        std::string version;  // "HTTP/1.1"
        std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    };

    enum class Scheme { http, https };

    // An https server presents a self-signed certificate for 127.0.0.1, which no client
    // that verifies its peer accepts.
    explicit LoopbackHTTPServer(Scheme scheme = Scheme::http);
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    // Answers GET requests for `path` (the query is ignored) with `reply`; other paths get
    // 404 with an empty body.
    void answer(const std::string& path, Reply reply);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string url(const std::string& path) const;
    std::vector<SeenRequest> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Scheme scheme_;
    int port_ = 0;
    std::thread thread_;
};

// A server that accepts connections (the system completes them from its backlog) and
// never says a word.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url(const std::string& path) const;

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace wayrune
