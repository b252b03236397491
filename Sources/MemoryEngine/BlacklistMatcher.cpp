#include "MemoryEngine/BlacklistMatcher.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/ResolutionRouter.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::BlacklistMatcher {

namespace {

using Kind = BlacklistEntry::Kind;

struct ChatPartner {
    std::string name;
    std::string scope;
};

// The host an entry or a key text names: the host of a web address, else the text taken
// as a host.
std::string hostOf(std::string_view text) {
    if (auto host = PathUtilities::normalizedHost(text))
        return std::move(*host);
    return PathUtilities::normalizeHost(text);
}

std::vector<std::string> extractHosts(const ContextSnapshot& snapshot,
                                      const std::vector<ContextKey>& lookupKeys) {
    std::vector<std::string> hosts;
    std::unordered_set<std::string> taken;
    auto add = [&](std::string_view text) {
        auto host = PathUtilities::normalizeHost(text);
        if (!host.empty() && taken.insert(host).second)
            hosts.push_back(std::move(host));
    };
    if (snapshot.url) {
        if (auto host = PathUtilities::normalizedHost(*snapshot.url))
            add(*host);
    }
    for (const auto& key : lookupKeys) {
        if (key.sourceType == ContextSourceType::urlPathPrefix) {
            const auto prefix = PathUtilities::normalizePathPrefix(key.value);
            const std::string_view view = prefix;
            const auto start = view.find_first_not_of('/');
            if (start != std::string_view::npos) {
                const auto piece = view.substr(start);
                add(piece.substr(0, piece.find('/')));
            }
        } else if (key.sourceType == ContextSourceType::domain) {
            add(key.value);
        }
    }
    return hosts;
}

std::vector<ChatPartner> extractContacts(const ContextSnapshot& snapshot,
                                         const std::vector<ContextKey>& lookupKeys) {
    std::vector<ChatPartner> partners;
    const auto& primary = snapshot.primaryKey;
    if ((!primary || primary->sourceType != ContextSourceType::contact) && snapshot.contactName) {
        auto name = PathUtilities::normalizeLabel(*snapshot.contactName);
        if (!name.empty())
            partners.push_back({std::move(name), snapshot.app.bundleID});
    }
    for (const auto& key : lookupKeys) {
        if (key.sourceType != ContextSourceType::contact)
            continue;
        auto name = PathUtilities::normalizeLabel(key.value);
        if (name.empty())
            continue;
        partners.push_back(
            {std::move(name), key.scope.empty() ? snapshot.app.bundleID : key.scope});
    }
    return partners;
}

// The folders that a snapshot's texts name: a URL, window title or key value that reads
// as an absolute path, a home-relative path or a file URL.
std::vector<std::string> extractPotentialPaths(const ContextSnapshot& snapshot,
                                               const std::vector<ContextKey>& lookupKeys,
                                               const FileSystemProbe& probe) {
    std::vector<std::string> paths;
    auto consider = [&](const std::optional<std::string>& text) {
        if (!text)
            return;
        const auto trimmed = unicode::trimWhiteSpace(*text);
        const std::string_view view = trimmed;
        if (!(view.starts_with('/') || view.starts_with("~/") || view == "~" ||
              view.starts_with("file://"))) {
            return;
        }
        auto path = PathUtilities::normalizeDirectory(view, probe);
        if (!path.empty())
            paths.push_back(std::move(path));
    };
    consider(snapshot.url);
    consider(snapshot.windowTitle);
    for (const auto& key : lookupKeys)
        consider(key.value);
    return paths;
}

// Tests what a storage-key text describes, so that an entry excludes a context even when
// the snapshot carries another key for it (a URL under a blacklisted path prefix while the
// snapshot only names the domain).
bool matchSynthesizedContextKey(std::string_view text, const ContextSnapshot& snapshot,
                                const std::vector<std::string>& hosts,
                                const std::vector<ChatPartner>& contacts) {
    constexpr std::string_view prefixHead = "urlPathPrefix||";
    constexpr std::string_view domainHead = "domain||";
    constexpr std::string_view contactHead = "contact|";
    if (text.starts_with(prefixHead)) {
        const auto prefix = text.substr(prefixHead.size());
        if (snapshot.url && PathUtilities::url(*snapshot.url, prefix))
            return true;
        for (const auto& key : snapshot.lookupKeys()) {
            if (key.sourceType == ContextSourceType::urlPathPrefix &&
                PathUtilities::url("https://" + key.value, prefix)) {
                return true;
            }
        }
        return false;
    }
    if (text.starts_with(domainHead)) {
        const auto host = PathUtilities::normalizeHost(text.substr(domainHead.size()));
        if (host.empty())
            return false;
        return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
    }
    if (text.starts_with(contactHead)) {
        const auto rest = text.substr(contactHead.size());
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos)
            return false;
        const auto scope = rest.substr(0, bar);
        const auto name = PathUtilities::normalizeLabel(rest.substr(bar + 1));
        return std::any_of(contacts.begin(), contacts.end(), [&](const ChatPartner& partner) {
            return partner.scope == scope && partner.name == name;
        });
    }
    return false;
}

}  // namespace

BlacklistEntry canonicalize(const BlacklistEntry& entry, const FileSystemProbe& probe) {
    const auto value = unicode::trimWhiteSpace(entry.value);
    if (value.empty())
        throw WayruneError::invalidInput("Blacklist entry value cannot be empty");
    BlacklistEntry canonical = entry;
    canonical.scope = unicode::trimWhiteSpace(entry.scope);
    switch (entry.kind) {
        case Kind::domain:
            canonical.value = hostOf(value);
            if (canonical.value.empty())
                throw WayruneError::invalidInput("Invalid domain blacklist value: " + entry.value);
            break;
        case Kind::contact:
            canonical.value = PathUtilities::normalizeLabel(value);
            if (canonical.value.empty())
                throw WayruneError::invalidInput("Invalid contact blacklist value: " + entry.value);
            break;
        case Kind::folderPrefix:
            canonical.value = MemoryStore::validateAbsoluteDirectoryPath(
                value, "BlacklistEntry.value (folderPrefix)", probe);
            break;
        case Kind::app:
        case Kind::contextKey:
            canonical.value = value;
            break;
    }
    return canonical;
}

bool matches(const ContextSnapshot& snapshot, const std::vector<BlacklistEntry>& entries,
             const FileSystemProbe& probe) {
    if (entries.empty())
        return false;
    const auto keys = ResolutionRouter::effectiveLookupKeys(snapshot);
    const auto hosts = extractHosts(snapshot, keys);
    const auto contacts = extractContacts(snapshot, keys);
    const auto paths = extractPotentialPaths(snapshot, keys, probe);
    std::unordered_set<std::string> storageKeys;
    for (const auto& key : keys)
        storageKeys.insert(key.storageKey());

    const auto entryMatches = [&](const BlacklistEntry& entry) {
        switch (entry.kind) {
            case Kind::app:
                return unicode::equalsIgnoringCase(snapshot.app.bundleID, entry.value);
            case Kind::domain: {
                const auto entryHost = hostOf(entry.value);
                return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& host) {
                    return PathUtilities::host(host, entryHost);
                });
            }
            case Kind::contact: {
                const auto name = PathUtilities::normalizeLabel(entry.value);
                if (name.empty())
                    return false;
                return std::any_of(
                    contacts.begin(), contacts.end(), [&](const ChatPartner& partner) {
                        const bool inScope =
                            entry.scope.empty() ||
                            unicode::equalsIgnoringCase(entry.scope, partner.scope) ||
                            unicode::equalsIgnoringCase(entry.scope, snapshot.app.bundleID);
                        return inScope && unicode::equalsIgnoringCase(partner.name, name);
                    });
            }
            case Kind::contextKey:
                return storageKeys.contains(entry.value) ||
                       matchSynthesizedContextKey(entry.value, snapshot, hosts, contacts);
            case Kind::folderPrefix:
                return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
                    return PathUtilities::isPath(path, entry.value, probe);
                });
        }
        return false;
    };
    return std::any_of(entries.begin(), entries.end(), entryMatches);
}

bool isFolderBlacklisted(std::string_view folder, const std::vector<BlacklistEntry>& entries,
                         const FileSystemProbe& probe) {
    if (entries.empty())
        return false;
    const auto normalized = PathUtilities::normalizeDirectory(folder, probe);
    if (normalized.empty())
        return false;
    return std::any_of(entries.begin(), entries.end(), [&](const BlacklistEntry& entry) {
        return entry.kind == Kind::folderPrefix &&
               PathUtilities::isPath(normalized, entry.value, probe);
    });
}

}  // namespace wayrune::BlacklistMatcher
