#include "WayruneCore/PathUtilities.hpp"

#include <algorithm>
#include <limits>

#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune::PathUtilities {

namespace {

// The pieces of `text` between `separator`s, without empty pieces.
std::vector<std::string> splitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
        if (i > 0)
            out.push_back('/');
        out += pieces[i];
    }
    return out;
}

// "~" or "~user" at the start, expanded; the text unchanged when the home is unknown.
std::string expandTilde(const std::string& text, const FileSystemProbe& probe) {
    if (!text.starts_with("~"))
        return text;
    const std::size_t slash = text.find('/');
    const std::string user =
        text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string home;
    if (user.empty()) {
        home = probe.homeDirectory();
    } else if (const auto found = probe.homeDirectoryOfUser(user)) {
        home = *found;
    }
    if (home.empty())
        return text;
    return slash == std::string::npos ? home : home + text.substr(slash);
}

// An absolute path with repeated "/" and "." removed, ".." resolved (".." of the root is
// the root), no trailing "/", and an initial "/private" dropped when the rest exists.
std::string standardize(std::string_view absolute, const FileSystemProbe& probe) {
    std::vector<std::string> kept;
    for (std::string& piece : splitNonEmpty(absolute, '/')) {
        if (piece == ".")
            continue;
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(std::move(piece));
    }
    std::string result = "/" + join(kept, kept.size());
    constexpr std::string_view privatePrefix = "/private/";
    if (result.starts_with(privatePrefix)) {
        std::string rest = result.substr(privatePrefix.size() - 1);
        if (probe.exists(rest))
            result = std::move(rest);
    }
    return result;
}

// The components of a normalised path; the first one of an absolute path is "/".
std::vector<std::string> pathComponents(std::string_view path) {
    std::vector<std::string> components;
    if (path.starts_with("/"))
        components.emplace_back("/");
    for (std::string& piece : splitNonEmpty(path, '/'))
        components.push_back(std::move(piece));
    return components;
}

// The path without its last component: "/a/b" gives "/a", "/a" and "/" give "/", a
// relative single name gives empty text.
std::string parentPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

bool isAvailableNormalized(const std::string& path, const FileSystemProbe& probe) {
    return !path.empty() && probe.isDirectory(path) && probe.isReadable(path);
}

}  // namespace

std::string normalizeDirectory(std::string_view path, const FileSystemProbe& probe) {
    // A path the platform could not hold (ill-formed UTF-8, NUL) names no folder; letting
    // it through would make the probes test a different, shorter path than the one kept.
    if (!unicode::isValidUTF8(path) || path.find('\0') != std::string_view::npos)
        return {};
    std::string text = unicode::trimWhiteSpace(path);
    if (text.starts_with("file://")) {
        if (const auto url = URLComponents::parse(text); url && url->isFileURL()) {
            const auto decoded = url->path();
            if (!decoded || decoded->find('\0') != std::string::npos)
                return {};
            text = *decoded;
        }
    }
    if (text.empty())
        return {};
    text = expandTilde(text, probe);
    if (!text.starts_with("/")) {
        // Without a current directory a relative path means nothing.
        const auto current = probe.currentDirectory();
        if (!current || !current->starts_with("/"))
            return {};
        text = *current + "/" + text;
    }
    return standardize(text, probe);
}

bool isDirectoryAvailable(std::string_view path, const FileSystemProbe& probe) {
    return isAvailableNormalized(normalizeDirectory(path, probe), probe);
}

bool isOnUnmountedVolume(std::string_view path, const FileSystemProbe& probe) {
    const std::string root = probe.volumesRoot();
    const auto rootComponents = pathComponents(root);
    if (rootComponents.size() < 2 || rootComponents.front() != "/")
        return false;
    const auto components = pathComponents(normalizeDirectory(path, probe));
    if (components.size() <= rootComponents.size() ||
        !std::equal(rootComponents.begin(), rootComponents.end(), components.begin())) {
        return false;
    }
    return !probe.isDirectory(root + "/" + components[rootComponents.size()]);
}

std::optional<std::string> nearestAvailableAncestor(std::string_view path,
                                                    const FileSystemProbe& probe) {
    std::string current = normalizeDirectory(path, probe);
    if (current.empty())
        return std::nullopt;
    const std::string root = probe.volumesRoot();
    while (current != "/" && current != root) {
        // Ask about the ancestor itself: normalising it again would trim white space at
        // the end of a folder name and so test a different folder.
        if (isAvailableNormalized(current, probe))
            return current;
        current = parentPath(current);
        if (current.empty())
            break;
    }
    return std::nullopt;
}

bool isPath(std::string_view child, std::string_view parent, const FileSystemProbe& probe) {
    const std::string normalChild = normalizeDirectory(child, probe);
    const std::string normalParent = normalizeDirectory(parent, probe);
    if (normalChild.empty() || normalParent.empty())
        return false;
    if (normalParent == "/" || normalChild == normalParent)
        return true;
    return normalChild.starts_with(normalParent + "/");
}

std::string abbreviatingHome(std::string_view path, const FileSystemProbe& probe) {
    std::string normal = normalizeDirectory(path, probe);
    const std::string home = probe.homeDirectory();
    if (home.empty())
        return normal;
    if (normal == home)
        return "~";
    if (normal.starts_with(home + "/"))
        return "~" + normal.substr(home.size());
    return normal;
}

std::string displayName(std::string_view path, const FileSystemProbe& probe) {
    const std::string normal = normalizeDirectory(path, probe);
    if (normal.empty())
        return std::string(path);
    if (normal == "/")
        return "/";
    if (normal == probe.homeDirectory())
        return "~";
    return normal.substr(normal.rfind('/') + 1);
}

std::string normalizeHost(std::string_view host) {
    std::string text = unicode::lowercased(unicode::trimWhiteSpace(host));
    if (text.starts_with("[")) {
        if (const std::size_t close = text.find(']'); close != std::string::npos) {
            return text.substr(0, close + 1);
        }
    }
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        text.erase(colon);
    }
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.starts_with("www."))
        text.erase(0, 4);
    return text;
}

std::optional<std::string> normalizedHost(std::string_view url) {
    const auto components = webURLComponents(url);
    if (!components)
        return std::nullopt;
    const auto rawHost = components->host();
    if (!rawHost)
        return std::nullopt;
    std::string normal = normalizeHost(*rawHost);
    if (normal.empty())
        return std::nullopt;
    return normal;
}

bool host(std::string_view host, std::string_view parent) {
    const std::string normalHost = normalizeHost(host);
    const std::string normalParent = normalizeHost(parent);
    if (normalHost.empty() || normalParent.empty())
        return false;
    return normalHost == normalParent || normalHost.ends_with("." + normalParent);
}

namespace {

// Whether a decoded host can name a web host. One holding a URL delimiter, a space or a
// control character (written percent-encoded, "a.b%2F") would carry that character into
// every key and prefix built from the host.
bool isHostText(std::string_view host) {
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == '?' || c == '#' ||
            c == '@') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<URLComponents> webURLComponents(std::string_view text) {
    const std::string trimmed = unicode::trimWhiteSpace(text);
    if (trimmed.empty())
        return std::nullopt;
    const std::string_view view = trimmed;
    const std::string_view head = view.substr(0, view.find_first_of("/?#"));
    const bool namesScheme = head.ends_with(":") && view.substr(head.size()).starts_with("//");
    const auto components = URLComponents::parse(namesScheme ? trimmed : "https://" + trimmed);
    if (!components || !components->scheme)
        return std::nullopt;
    const std::string scheme = unicode::lowercased(*components->scheme);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    const auto rawHost = components->host();
    if (!rawHost || rawHost->empty() || !isHostText(*rawHost))
        return std::nullopt;
    return components;
}

std::vector<std::string> segments(std::string_view url) {
    const std::string trimmed = unicode::trimWhiteSpace(url);
    std::string_view text = trimmed;
    text = text.substr(0, text.find_first_of("?#"));
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        if (text.substr(0, slash).ends_with(":") && text.substr(slash).starts_with("//")) {
            text.remove_prefix(slash + 2);
        }
    }
    std::vector<std::string> pieces = splitNonEmpty(text, '/');
    if (pieces.size() < 2)
        return {};
    pieces.erase(pieces.begin());  // the host, with any user and port
    for (std::string& piece : pieces) {
        if (piece.find('%') == std::string::npos)
            continue;
        const auto decoded = percentDecode(piece);
        if (!decoded)
            continue;
        // Decoding makes equal segments compare equal whatever their spelling; the
        // characters that would change the prefix's shape are written encoded again.
        std::string written;
        for (const char c : *decoded) {
            switch (c) {
                case '%':
                    written += "%25";
                    break;
                case '/':
                    written += "%2F";
                    break;
                case '?':
                    written += "%3F";
                    break;
                case '#':
                    written += "%23";
                    break;
                default:
                    written.push_back(c);
            }
        }
        piece = std::move(written);
    }
    return pieces;
}

std::optional<std::string> pathPrefix(std::string_view url, int depth) {
    const auto normal = normalizedHost(url);
    if (!normal)
        return std::nullopt;
    const std::vector<std::string> pieces = segments(url);
    const std::size_t count =
        depth >= 1 ? std::min(static_cast<std::size_t>(depth), pieces.size()) : 0;
    std::string result = *normal;
    for (std::size_t i = 0; i < count; ++i)
        result += "/" + pieces[i];
    return result;
}

std::string normalizePathPrefix(std::string_view prefix) {
    if (const auto components = webURLComponents(prefix)) {
        if (const auto rawHost = components->host()) {
            std::string result = normalizeHost(*rawHost);
            for (const std::string& piece : segments(prefix))
                result += "/" + piece;
            return result;
        }
    }
    return unicode::lowercased(unicode::trimWhiteSpace(prefix));
}

bool url(std::string_view url, std::string_view prefix) {
    const std::vector<std::string> wanted = splitNonEmpty(normalizePathPrefix(prefix), '/');
    if (wanted.empty())
        return false;
    const auto full = pathPrefix(url, std::numeric_limits<int>::max());
    if (!full)
        return false;
    const std::vector<std::string> have = splitNonEmpty(*full, '/');
    if (have.empty() || have.front() != wanted.front())
        return false;
    return have.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), have.begin());
}

std::string normalizeLabel(std::string_view label) {
    std::u32string scalars = unicode::toUTF32(unicode::nfkc(label));
    std::erase_if(scalars, [](char32_t c) {
        return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
               (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
    });
    return unicode::collapseWhiteSpace(unicode::fromUTF32(scalars));
}

}  // namespace wayrune::PathUtilities
