#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wayrune {

// What the bridge reads about one file-system entry. Dates are seconds since 1970;
// a date the platform does not keep is absent.
struct FileFacts {
    bool isDirectory = false;
    bool isRegularFile = false;
    std::optional<double> addedToDirectoryDate;
    std::optional<double> contentModificationDate;
    std::optional<double> creationDate;

    bool operator==(const FileFacts&) const = default;
};

// The file information the dialog bridge reads: the saved-file watch and the folder
// resolver. Every operation is read-only and safe to call from any thread.
class PanelFileSystem {
public:
    virtual ~PanelFileSystem() = default;

    // Facts about the entry at `path`, symbolic links followed; nothing when it does not
    // exist or cannot be read.
    virtual std::optional<FileFacts> facts(const std::string& path) const = 0;
    // The names of the direct entries of a folder, in listing order; nothing when it
    // cannot be listed.
    virtual std::optional<std::vector<std::string>> entries(const std::string& path) const = 0;
    // The name the file manager shows for the entry (localised where the platform
    // localises); nothing when the entry does not exist.
    virtual std::optional<std::string> displayName(const std::string& path) const = 0;
    // The user's home folder, short (login) name and full name; a name the platform
    // does not know is empty.
    virtual std::string homeDirectory() const = 0;
    virtual std::string userShortName() const = 0;
    virtual std::string userFullName() const = 0;

    bool exists(const std::string& path) const { return facts(path).has_value(); }
    // Whether `path` is a folder: the test by which the bridge judges every folder a
    // dialog may show.
    bool isDirectory(const std::string& path) const {
        const auto found = facts(path);
        return found && found->isDirectory;
    }
};

// The real file system of this machine. Linux keeps no added-to-folder dates and no
// localised display names: the display name is the entry's last path component.
class LocalPanelFileSystem final : public PanelFileSystem {
public:
    std::optional<FileFacts> facts(const std::string& path) const override;
    std::optional<std::vector<std::string>> entries(const std::string& path) const override;
    std::optional<std::string> displayName(const std::string& path) const override;
    std::string homeDirectory() const override;
    std::string userShortName() const override;
    std::string userFullName() const override;
};

}  // namespace wayrune
