#include "Updates/CurlHTTPTransport.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

std::string asciiLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    return text;
}

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isLoopbackHost(const URLComponents& url) {
    const auto host = asciiLowercased(url.host().value_or(""));
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

std::string lowercasedScheme(const URLComponents& url) {
    return asciiLowercased(url.scheme.value_or(""));
}

// Bytes a header field may not hold: they would end it and start another.
bool breaksHeaderLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void requireHeaderSafe(const HTTPRequest& request) {
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || breaksHeaderLine(name) || name.find(':') != std::string::npos ||
            breaksHeaderLine(value)) {
            throw WayruneError::invalidInput("The request header \"" + unicode::toValidUTF8(name) +
                                             "\" is malformed.");
        }
    }
}

// What one transfer (one hop of a redirect chain) collects on the worker thread.
struct Transfer {
    std::size_t maximumBodyBytes = 0;
    double idleTimeout = 0;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastDownloaded = 0;
    curl_off_t lastUploaded = 0;
    bool idleExpired = false;
    bool bodyTooLarge = false;
    HTTPResponse response;

    void touch() { lastActivity = Clock::now(); }
};

size_t collectBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    transfer.touch();
    if (transfer.response.body.size() + bytes > transfer.maximumBodyBytes) {
        transfer.bodyTooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

size_t collectHeader(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    transfer.touch();
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new status line (after "100 Continue"): only the final answer's fields count.
        transfer.response.headers.clear();
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return bytes;
    auto name = asciiLowercased(std::string(trimmedSpaces(line.substr(0, colon))));
    const auto value = std::string(trimmedSpaces(line.substr(colon + 1)));
    auto [field, inserted] = transfer.response.headers.try_emplace(std::move(name), value);
    if (!inserted)
        field->second += ", " + value;  // repeated fields combine, as HTTP allows
    return bytes;
}

// Called by libcurl while the transfer runs, at least about once a second when nothing
// moves: ends a transfer that has gone without data for longer than the idle limit.
int watchIdle(void* context, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(context);
    if (downloaded != transfer.lastDownloaded || uploaded != transfer.lastUploaded) {
        transfer.lastDownloaded = downloaded;
        transfer.lastUploaded = uploaded;
        transfer.touch();
        return 0;
    }
    const std::chrono::duration<double> idle = Clock::now() - transfer.lastActivity;
    if (idle.count() >= transfer.idleTimeout) {
        transfer.idleExpired = true;
        return 1;
    }
    return 0;
}

WayruneError timedOut(const std::string& url) {
    const auto parsed = URLComponents::parse(url);
    const auto host = parsed ? parsed->host().value_or(url) : url;
    return WayruneError::timeout("The request to " + unicode::toValidUTF8(host) + " timed out.");
}

WayruneError unreachable(const std::string& description) {
    return WayruneError::network("Could not reach the server: " + description);
}

template <typename T>
void setOption(CURL* handle, CURLoption option, T value) {
    if (const auto code = curl_easy_setopt(handle, option, value); code != CURLE_OK)
        throw unreachable(curl_easy_strerror(code));
}

long milliseconds(double seconds) {
    return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, 2'000'000'000.0));
}

}  // namespace

CurlHTTPTransport::CurlHTTPTransport(MainLoop& loop, WorkerExecutor& worker, Limits limits)
    : loop_(loop), worker_(worker), limits_(limits) {
    // The global set-up is not thread-safe; do it once, before any transfer starts.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHTTPTransport::CurlHTTPTransport(MainLoop& loop, WorkerExecutor& worker)
    : CurlHTTPTransport(loop, worker, Limits{}) {}

Task<HTTPResponse> CurlHTTPTransport::send(HTTPRequest request) {
    auto transfer = [this, request] { return sendBlocking(request); };
    co_return co_await worker_.run(loop_, transfer);
}

namespace {

// One request without following redirects; `redirect` receives the Location target of a
// redirect answer.
HTTPResponse performOnce(const HTTPRequest& request, const CurlHTTPTransport::Limits& limits,
                         Clock::time_point deadline, std::optional<std::string>& redirect) {
    EasyHandle easy(curl_easy_init());
    if (!easy)
        throw unreachable("the HTTP library could not start a transfer");
    CURL* handle = easy.get();

    Transfer transfer;
    transfer.maximumBodyBytes = limits.maximumBodyBytes;
    transfer.idleTimeout = request.timeout > 0 ? request.timeout : 15;
    const std::chrono::duration<double> remaining = deadline - Clock::now();
    if (remaining.count() <= 0)
        throw timedOut(request.url);

    char errorText[CURL_ERROR_SIZE] = {};
    HeaderList headers;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way to send a field with an empty value.
        const auto line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* list = headers.release();
        curl_slist* extended = curl_slist_append(list, line.c_str());
        if (extended == nullptr) {
            curl_slist_free_all(list);
            throw unreachable("out of memory");
        }
        headers.reset(extended);
    }

    setOption(handle, CURLOPT_ERRORBUFFER, errorText);
    setOption(handle, CURLOPT_URL, request.url.c_str());
    setOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(handle, CURLOPT_NOSIGNAL, 1L);
    setOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
    setOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(handle, CURLOPT_TIMEOUT_MS, milliseconds(remaining.count()));
    setOption(handle, CURLOPT_CONNECTTIMEOUT_MS,
              milliseconds(std::min(transfer.idleTimeout, remaining.count())));
    setOption(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maximumBodyBytes));
    setOption(handle, CURLOPT_HTTPHEADER, headers.get());
    setOption(handle, CURLOPT_WRITEFUNCTION, collectBody);
    setOption(handle, CURLOPT_WRITEDATA, &transfer);
    setOption(handle, CURLOPT_HEADERFUNCTION, collectHeader);
    setOption(handle, CURLOPT_HEADERDATA, &transfer);
    setOption(handle, CURLOPT_XFERINFOFUNCTION, watchIdle);
    setOption(handle, CURLOPT_XFERINFODATA, &transfer);
    setOption(handle, CURLOPT_NOPROGRESS, 0L);
    if (request.method == "GET" && !request.body) {
        setOption(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD" && !request.body) {
        setOption(handle, CURLOPT_NOBODY, 1L);
    } else {
        if (request.body) {
            setOption(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                      static_cast<curl_off_t>(request.body->size()));
            setOption(handle, CURLOPT_POSTFIELDS, request.body->data());
        }
        setOption(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OPERATION_TIMEDOUT || transfer.idleExpired)
        throw timedOut(request.url);
    if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw WayruneError::network("The server's answer is larger than " +
                                    std::to_string(limits.maximumBodyBytes) + " bytes.");
    }
    if (code != CURLE_OK)
        throw unreachable(
            unicode::toValidUTF8(errorText[0] ? errorText : curl_easy_strerror(code)));

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 100 || status > 999)
        throw WayruneError::network("The server's answer was not an HTTP answer.");
    transfer.response.statusCode = static_cast<int>(status);
    char* location = nullptr;
    if (isRedirect(status) &&
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
        redirect = location;
    }
    return std::move(transfer.response);
}

// A redirect is followed only to https, or to http on this machine when the request
// itself went over http (which only a test or development feed does).
void requireAllowedRedirect(const std::string& target, const std::string& original) {
    const auto to = URLComponents::parse(target);
    const auto from = URLComponents::parse(original);
    if (to && lowercasedScheme(*to) == "https")
        return;
    if (to && from && lowercasedScheme(*to) == "http" && lowercasedScheme(*from) == "http" &&
        isLoopbackHost(*to)) {
        return;
    }
    throw WayruneError::network("Refused to follow a redirect to " + unicode::toValidUTF8(target) +
                                ": only https is allowed.");
}

}  // namespace

HTTPResponse CurlHTTPTransport::sendBlocking(const HTTPRequest& request) const {
    requireHeaderSafe(request);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(limits_.resourceTimeout));
    HTTPRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        std::optional<std::string> target;
        auto response = performOnce(hop, limits_, deadline, target);
        if (!target)
            return response;
        if (redirects == limits_.maximumRedirects) {
            throw WayruneError::network("The server redirected more than " +
                                        std::to_string(limits_.maximumRedirects) + " times.");
        }
        requireAllowedRedirect(*target, request.url);
        // As browsers do: "See Other", and the older two for anything but GET and HEAD,
        // continue as a GET without the body.
        const int status = response.statusCode;
        if (status == 303 ||
            ((status == 301 || status == 302) && hop.method != "GET" && hop.method != "HEAD")) {
            hop.method = "GET";
            hop.body.reset();
        }
        hop.url = std::move(*target);
    }
}

}  // namespace wayrune
