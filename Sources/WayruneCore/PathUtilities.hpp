#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/URLComponents.hpp"

// The canonical forms of folder paths, host names, URLs and people's labels. Stored keys
// and later lookups both go through these functions, so every step decides whether a
// remembered folder or context is found again.
//
// None of the functions reports an error: unusable input gives empty text, nothing or
// false. Functions that consult the file system take a probe, the real one by default;
// every probe failure counts as "not available".
//
// "White space" when trimming and splitting is the Unicode White_Space property (see
// Unicode.hpp). Names are the design's base names without argument labels:
// `nearestAvailableAncestor(of:)` is `nearestAvailableAncestor(path)`, `isPath(_:inside:)`
// is `isPath(child, parent)`, `host(_:isWithin:)` is `host(host, parent)`,
// `url(_:matchesPathPrefix:)` is `url(url, prefix)`.
namespace wayrune::PathUtilities {

// ---- Directory paths ----

// The canonical absolute form of a folder path: trimmed; a "file://" URL replaced by its
// decoded path; "~" and "~user" expanded; made absolute against the current directory;
// repeated "/" and "." removed, ".." resolved, an initial "/private" dropped when the rest
// exists; no trailing "/" except for "/" itself. Empty input gives empty text, and so
// does text that cannot name a path: ill-formed UTF-8, a NUL (written or percent-encoded),
// a file URL whose path does not decode, or a relative path when the process has no
// current directory.
std::string normalizeDirectory(std::string_view path,
                               const FileSystemProbe& probe = systemFileSystemProbe());

// True when the normalised path is an existing, readable directory.
bool isDirectoryAvailable(std::string_view path,
                          const FileSystemProbe& probe = systemFileSystemProbe());

// True when the normalised path lies below a volume folder of the probe's volumes root
// ("/Volumes/Name/...") and that volume folder is missing or not a directory. The root
// itself is not on an unmounted volume.
bool isOnUnmountedVolume(std::string_view path,
                         const FileSystemProbe& probe = systemFileSystemProbe());

// The normalised path itself when available, else its closest available ancestor; never
// "/" or the volumes root. Nothing for empty input or when no such ancestor exists.
std::optional<std::string> nearestAvailableAncestor(
    std::string_view path, const FileSystemProbe& probe = systemFileSystemProbe());

// True when `child` equals `parent` or lies below it, both normalised ("/a/bc" is not
// inside "/a/b"); everything non-empty is inside "/"; an empty side gives false.
bool isPath(std::string_view child, std::string_view parent,
            const FileSystemProbe& probe = systemFileSystemProbe());

// The normalised path with the home directory written as "~" ("~", "~/Documents").
std::string abbreviatingHome(std::string_view path,
                             const FileSystemProbe& probe = systemFileSystemProbe());

// A folder's short name for people: "/" for the root, "~" for the home directory, else
// the last path component; the input unchanged when it normalises to empty.
std::string displayName(std::string_view path,
                        const FileSystemProbe& probe = systemFileSystemProbe());

// ---- Hosts and URLs (pure) ----

// The canonical host: trimmed and lower-cased; a bracketed address literal kept with its
// brackets and nothing after them; otherwise a port cut off, trailing dots removed and
// one leading "www." removed. Never fails; may be empty.
std::string normalizeHost(std::string_view host);

// The normalised host of a web URL (see webURLComponents); nothing when there is none
// or it normalises to empty.
std::optional<std::string> normalizedHost(std::string_view url);

// True when `host` equals `parent` or is a subdomain of it, both normalised; an empty
// side gives false.
bool host(std::string_view host, std::string_view parent);

// The strictly parsed components of a web URL: "https://" is put in front of text that
// does not begin with a scheme and "//"; only http and https URLs with a non-empty host
// are accepted, and only when the decoded host holds no "/", "\\", "?", "#", "@", space or
// control character (such a text names no web host).
std::optional<URLComponents> webURLComponents(std::string_view text);

// The path segments of a URL text, taken from the text itself: query and fragment cut,
// the scheme and host dropped, empty segments left out; a segment with "%" that decodes
// is decoded and then has "%", "/", "?" and "#" encoded again (in that order).
std::vector<std::string> segments(std::string_view url);

// The normalised host followed by the first `depth` path segments (all of them when
// there are fewer; none when `depth` is below 1), joined by "/". Nothing when the text
// is not a web URL with a host that normalises to non-empty.
std::optional<std::string> pathPrefix(std::string_view url, int depth);

// The canonical form of a stored URL path prefix: the normalised host and all path
// segments joined by "/" for a web URL; otherwise the text trimmed and lower-cased.
std::string normalizePathPrefix(std::string_view prefix);

// True when `url` has the prefix's host and begins with all of the prefix's path
// segments, compared exactly (case-sensitive).
bool url(std::string_view url, std::string_view prefix);

// ---- Labels (pure) ----

// The canonical form of a chat name, group name or window title: NFKC; the invisible
// format characters U+200B to U+200F, U+202A to U+202E, U+2066 to U+2069 and U+FEFF
// removed; runs of white space collapsed to one space and both ends trimmed. Letter case
// is kept. Ill-formed UTF-8 is replaced by U+FFFD.
std::string normalizeLabel(std::string_view label);

}  // namespace wayrune::PathUtilities
