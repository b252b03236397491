#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// A URL split into its components by a strict RFC 3986 reader. Text that is not a URI
// reference by the RFC's grammar is refused, never repaired: characters outside the
// grammar (spaces, non-ASCII, "<", "|", "[" outside a host, ...), "%" without two
// hexadecimal digits, an invalid scheme, a bad address literal or a port that is not
// a number from 0 to 65535 all make `parse` give nothing.
//
// The percent-encoded fields hold the text exactly as written; the accessors without
// the prefix decode it.
struct URLComponents {
    std::optional<std::string> scheme;  // as written; absent for a relative reference
    std::optional<std::string> percentEncodedUser;
    std::optional<std::string> percentEncodedPassword;
    // Present exactly when the text has an authority ("//"); may then be empty. An
    // address literal keeps its brackets ("[::1]").
    std::optional<std::string> percentEncodedHost;
    std::optional<int> port;  // absent when not written or written empty ("host:")
    std::string percentEncodedPath;
    std::optional<std::string> percentEncodedQuery;
    std::optional<std::string> percentEncodedFragment;

    // The components of `text`, or nothing when `text` is not a URI reference.
    static std::optional<URLComponents> parse(std::string_view text);

    // Decoded components: absent when the component is absent or when its decoded bytes
    // are not well-formed UTF-8. Decoded text may hold NUL.
    std::optional<std::string> user() const;
    std::optional<std::string> password() const;
    std::optional<std::string> host() const;
    std::optional<std::string> path() const;
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;

    // True when the scheme is "file", in any letter case.
    bool isFileURL() const;

    // The decoded absolute path of a file URL; nothing when `text` is no file URL, or its
    // path is not absolute, does not decode, or holds NUL (the file system would see a
    // shorter path than the one named).
    static std::optional<std::string> filePathOf(std::string_view text);

    // The URL text put back together from the components.
    std::string string() const;

    bool operator==(const URLComponents&) const = default;
};

}  // namespace wayrune
