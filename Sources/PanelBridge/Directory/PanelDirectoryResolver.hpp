#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PanelBridge/Directory/PanelFileSystem.hpp"

namespace wayrune {

// Works out the folder a file dialog shows from the evidence of its scan: document URLs,
// the file URLs of its listed items, the folder selected in a column browser's parent
// column, and the name shown in its location pop-up (only a display name, often
// localised). Explicit URLs win; a pop-up name is matched against the dialog's previous
// folder, hint folders, and finally the home folder, its standard subfolders and volumes.
//
// The file manager's answers (display names, existence, the user's names) come from the
// `PanelFileSystem`; whether a folder is available is the caller's `directoryExists`.
// Main thread only.
class PanelDirectoryResolver {
public:
    using DirectoryExists = std::function<bool(const std::string&)>;

    explicit PanelDirectoryResolver(const PanelFileSystem& files);

    // The English name of the home subfolder a pop-up name stands for ("Schreibtisch" →
    // "Desktop"), or nothing.
    std::optional<std::string> canonicalHomeSubfolder(const std::string& popupName,
                                                      const std::string& home) const;
    // Whether the folder at `path` carries the displayed `name`.
    bool nameMatches(const std::string& path, const std::string& name,
                     const std::string& home) const;

    // Only the explicit evidence (URLs), checked against the pop-up name when there is one.
    std::optional<std::string> resolveExplicit(
        const std::vector<std::string>& documentURLs, const std::vector<std::string>& itemURLs,
        const std::vector<std::string>& collectionDirectoryURLs,
        const std::optional<std::string>& popUpName, const std::string& home,
        const DirectoryExists& directoryExists) const;
    // The explicit evidence, then the pop-up name against the previous folder, the hints,
    // the home folder and the volumes. Nothing rather than a guess when hints disagree.
    std::optional<std::string> resolve(const std::vector<std::string>& documentURLs,
                                       const std::vector<std::string>& itemURLs,
                                       const std::vector<std::string>& collectionDirectoryURLs,
                                       const std::optional<std::string>& popUpName,
                                       const std::optional<std::string>& previous,
                                       const std::vector<std::string>& hintDirectories,
                                       const std::string& home,
                                       const DirectoryExists& directoryExists) const;

    // Path-string rules: the parent of "/a" and of "/" is "/", of "" is ""; appending
    // joins with one "/".
    static std::string parentPath(const std::string& path);
    static std::string appendingComponent(const std::string& path, const std::string& name);
    // Whether a name shown by another process may be appended to a folder path: a single
    // path component (no "/" or NUL, not "." or "..").
    static bool isSafeComponent(const std::string& name);

private:
    const std::map<std::string, std::string>& localizedHomeFolders() const;
    const std::string& rootVolumeDisplayName() const;

    const PanelFileSystem& files;
    mutable std::optional<std::map<std::string, std::string>> localized;
    mutable std::optional<std::string> rootName;
};

}  // namespace wayrune
