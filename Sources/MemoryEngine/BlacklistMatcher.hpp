#pragma once

#include <string_view>
#include <vector>

#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FileSystemProbe.hpp"

// Whether a context or a folder is excluded by the blacklist. Entries are stored in a
// canonical form, and a snapshot is broken down into hosts, chat partners and folder paths
// normalised the same way, so that an entry added as "https://WWW.Example.com/" excludes
// "example.com" and its subdomains. Stateless; folders are normalised through `probe`.
namespace wayrune::BlacklistMatcher {

// The entry as it is stored: value and scope trimmed of white space; a domain reduced to
// its normalised host, a contact to its normalised label, a folder prefix to its
// normalised absolute path; identifier, kind and creation time unchanged. Throws
// `invalidInput`: "Blacklist entry value cannot be empty", "Invalid domain blacklist
// value: <value>", "Invalid contact blacklist value: <value>", or the folder-path
// validation messages for the field "BlacklistEntry.value (folderPrefix)".
BlacklistEntry canonicalize(const BlacklistEntry& entry,
                            const FileSystemProbe& probe = systemFileSystemProbe());

// True when some entry excludes the snapshot: its application (case-insensitive), one of
// its hosts (or a parent domain of it), one of its chat partners (case-insensitive, within
// the entry's scope), one of its context keys (by storage key, or by what the key text
// describes), or a folder that it names. False for no entries; never throws.
bool matches(const ContextSnapshot& snapshot, const std::vector<BlacklistEntry>& entries,
             const FileSystemProbe& probe = systemFileSystemProbe());

// True when a folder-prefix entry covers the folder (the entry's folder or below it).
// False for no entries or a folder that does not normalise; never throws.
bool isFolderBlacklisted(std::string_view folder, const std::vector<BlacklistEntry>& entries,
                         const FileSystemProbe& probe = systemFileSystemProbe());

}  // namespace wayrune::BlacklistMatcher
