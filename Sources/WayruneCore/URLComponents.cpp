#include "WayruneCore/URLComponents.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "WayruneCore/PercentCoding.hpp"

namespace wayrune {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return hexDigitValue(c) >= 0;
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
    switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
            return true;
        default:
            return false;
    }
}

// True when every character of `text` is unreserved, a sub-delimiter, one of `extra`, or
// part of a "%" followed by two hexadecimal digits.
bool isEncodedRun(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text.front()))
        return false;
    for (const char c : text) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// IPv6address or IPvFuture, the text between the brackets of an address literal.
bool isAddressLiteral(std::string_view text) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == text.size())
            return false;
        for (std::size_t i = 1; i < dot; ++i) {
            if (!isHexDigit(text[i]))
                return false;
        }
        for (const char c : text.substr(dot + 1)) {
            if (!isUnreserved(c) && !isSubDelim(c) && c != ':')
                return false;
        }
        return true;
    }
    for (const char c : text) {
        if (!isHexDigit(c) && c != ':' && c != '.')
            return false;
    }
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

bool parseAuthority(std::string_view authority, URLComponents& out) {
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        if (!isEncodedRun(userInfo, ":"))
            return false;
        const std::size_t colon = userInfo.find(':');
        out.percentEncodedUser = std::string(userInfo.substr(0, colon));
        if (colon != std::string_view::npos) {
            out.percentEncodedPassword = std::string(userInfo.substr(colon + 1));
        }
        authority.remove_prefix(at + 1);  // a second "@" fails the host check below
    }
    std::string_view host = authority;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || !isAddressLiteral(authority.substr(1, close - 1))) {
            return false;
        }
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return false;
    } else {
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            rest = authority.substr(colon);
        }
        if (!isEncodedRun(host, ""))
            return false;
    }
    if (!rest.empty()) {
        const std::string_view digits = rest.substr(1);
        if (digits.size() > 5)
            return false;
        int port = 0;
        for (const char c : digits) {
            if (!isDigit(c))
                return false;
            port = port * 10 + (c - '0');
        }
        if (port > 65535)
            return false;
        if (!digits.empty())
            out.port = port;
    }
    out.percentEncodedHost = std::string(host);
    return true;
}

std::optional<std::string> decoded(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return percentDecode(*text);
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    URLComponents out;

    // A ":" before the first "/", "?" or "#" ends a scheme; a relative reference may not
    // have one there, so an invalid scheme fails the whole text.
    const std::size_t firstDelimiter = text.find_first_of(":/?#");
    if (firstDelimiter != std::string_view::npos && text[firstDelimiter] == ':') {
        const std::string_view scheme = text.substr(0, firstDelimiter);
        if (!isScheme(scheme))
            return std::nullopt;
        out.scheme = std::string(scheme);
        text.remove_prefix(firstDelimiter + 1);
    }

    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view fragment = text.substr(hash + 1);
        if (!isEncodedRun(fragment, ":@/?"))
            return std::nullopt;
        out.percentEncodedFragment = std::string(fragment);
        text = text.substr(0, hash);
    }
    const std::size_t question = text.find('?');
    if (question != std::string_view::npos) {
        const std::string_view query = text.substr(question + 1);
        if (!isEncodedRun(query, ":@/?"))
            return std::nullopt;
        out.percentEncodedQuery = std::string(query);
        text = text.substr(0, question);
    }

    if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
        const std::size_t slash = text.find('/');
        if (!parseAuthority(text.substr(0, slash), out))
            return std::nullopt;
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
    }
    if (!isEncodedRun(text, ":@/"))
        return std::nullopt;
    out.percentEncodedPath = std::string(text);
    return out;
}

std::optional<std::string> URLComponents::user() const {
    return decoded(percentEncodedUser);
}
std::optional<std::string> URLComponents::password() const {
    return decoded(percentEncodedPassword);
}
std::optional<std::string> URLComponents::host() const {
    return decoded(percentEncodedHost);
}
std::optional<std::string> URLComponents::path() const {
    return percentDecode(percentEncodedPath);
}
std::optional<std::string> URLComponents::query() const {
    return decoded(percentEncodedQuery);
}
std::optional<std::string> URLComponents::fragment() const {
    return decoded(percentEncodedFragment);
}

bool URLComponents::isFileURL() const {
    if (!scheme || scheme->size() != 4)
        return false;
    const std::string_view file = "file";
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = (*scheme)[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != file[i])
            return false;
    }
    return true;
}

std::optional<std::string> URLComponents::filePathOf(std::string_view text) {
    const auto parsed = parse(text);
    if (!parsed || !parsed->isFileURL())
        return std::nullopt;
    auto path = parsed->path();
    if (!path || !path->starts_with("/") || path->find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

std::string URLComponents::string() const {
    std::string out;
    if (scheme)
        out += *scheme + ":";
    if (percentEncodedHost) {
        out += "//";
        if (percentEncodedUser) {
            out += *percentEncodedUser;
            if (percentEncodedPassword)
                out += ":" + *percentEncodedPassword;
            out += "@";
        }
        out += *percentEncodedHost;
        if (port)
            out += ":" + std::to_string(*port);
    }
    out += percentEncodedPath;
    if (percentEncodedQuery)
        out += "?" + *percentEncodedQuery;
    if (percentEncodedFragment)
        out += "#" + *percentEncodedFragment;
    return out;
}

}  // namespace wayrune
