#include "Support/Updates/LoopbackHTTPServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <set>
#include <stdexcept>

namespace wayrune {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A throw-away key and a certificate for 127.0.0.1 signed with it.
std::pair<std::unique_ptr<X509, CertificateDeleter>, std::unique_ptr<EVP_PKEY, KeyDeleter>>
selfSignedCertificate() {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    if (!key || !certificate)
        throw std::runtime_error("cannot make a test certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign the test certificate");
    return {std::move(certificate), std::move(key)};
}

const std::set<std::string> pseudoHeaders{"LOCAL_ADDR", "LOCAL_PORT", "REMOTE_ADDR", "REMOTE_PORT"};

}  // namespace

struct LoopbackHTTPServer::Impl {
    std::unique_ptr<httplib::Server> server;
    mutable std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::vector<SeenRequest> seen;
    std::atomic<bool> stopped = false;

    void handle(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        SeenRequest record{request.method, request.target, request.version, {}};
        for (const auto& [name, value] : request.headers) {
            // The server files the connection's addresses among the header fields.
            if (!pseudoHeaders.contains(name))
                record.headers.emplace_back(name, value);
        }
        seen.push_back(std::move(record));
        const auto found = replies.find(request.path);
        if (found == replies.end()) {
            response.status = 404;
            return;
        }
        const Reply& reply = found->second;
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        if (reply.chunked) {
            auto body = std::make_shared<std::string>(reply.body);
            response.set_chunked_content_provider(
                reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    if (offset < body->size()) {
                        const auto piece = std::min<size_t>(64 * 1024, body->size() - offset);
                        sink.write(body->data() + offset, piece);
                    } else {
                        sink.done();
                    }
                    return true;
                });
        } else if (!reply.body.empty()) {
            response.set_content(reply.body, reply.contentType);
        }
    }
};

LoopbackHTTPServer::LoopbackHTTPServer(Scheme scheme)
    : impl_(std::make_unique<Impl>()), scheme_(scheme) {
    if (scheme == Scheme::https) {
        auto [certificate, key] = selfSignedCertificate();
        impl_->server = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto* impl = impl_.get();
    impl_->server->Get(".*", [impl](const httplib::Request& request, httplib::Response& response) {
        impl->handle(request, response);
    });
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([impl] {
        impl->server->listen_after_bind();
        impl->stopped = true;
    });
    // `stop()` does nothing to a server whose accept loop has not begun, so the server is
    // handed out only once it runs. Connections made meanwhile wait in the backlog.
    while (!impl_->server->is_running() && !impl_->stopped)
        std::this_thread::yield();
}

LoopbackHTTPServer::~LoopbackHTTPServer() {
    impl_->server->stop();
    thread_.join();
}

void LoopbackHTTPServer::answer(const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies[path] = std::move(reply);
}

std::string LoopbackHTTPServer::url(const std::string& path) const {
    return std::string(scheme_ == Scheme::https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHTTPServer::SeenRequest> LoopbackHTTPServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

SilentServer::SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 8) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on a loopback port");
    }
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (socket_ >= 0)
        ::close(socket_);
}

std::string SilentServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace wayrune
