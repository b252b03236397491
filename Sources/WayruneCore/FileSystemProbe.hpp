#pragma once

#include <optional>
#include <string>

namespace wayrune {

// The few questions the path utilities ask of the file system and the user database.
// Every answer is a plain value: a failure to ask (no such file, no permission, no
// such user) is the negative answer, never an exception.
class FileSystemProbe {
public:
    virtual ~FileSystemProbe() = default;

    // True when something exists at `path`, following symbolic links.
    virtual bool exists(const std::string& path) const = 0;
    // True when `path` exists and is a directory, following symbolic links.
    virtual bool isDirectory(const std::string& path) const = 0;
    // True when the process may read `path`.
    virtual bool isReadable(const std::string& path) const = 0;
    // The user's home directory, absolute and without a trailing "/"; empty when unknown.
    virtual std::string homeDirectory() const = 0;
    // The process's current directory; nothing when it has none (removed, or too deep).
    virtual std::optional<std::string> currentDirectory() const = 0;
    // The home directory of the user named `user`; nothing for an unknown user.
    virtual std::optional<std::string> homeDirectoryOfUser(const std::string& user) const = 0;
    // The folder under which removable and network volumes are mounted, one folder per
    // volume, absolute and without a trailing "/".
    virtual std::string volumesRoot() const = 0;
};

// The real file system: stat(2), access(2), getcwd(3), $HOME and the password database.
// The volumes root is "/Volumes" by default, as on macOS, whose path rules the utilities
// keep so that stored folders mean the same everywhere. A Linux desktop normally has no
// "/Volumes", so there no path counts as lying on an unmounted volume.
class SystemFileSystemProbe final : public FileSystemProbe {
public:
    explicit SystemFileSystemProbe(std::string volumesRoot = "/Volumes");

    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    bool isReadable(const std::string& path) const override;
    // $HOME when it is an absolute path, else the password database's entry for the
    // real user; trailing "/" removed (the root stays "/").
    std::string homeDirectory() const override;
    std::optional<std::string> currentDirectory() const override;
    std::optional<std::string> homeDirectoryOfUser(const std::string& user) const override;
    std::string volumesRoot() const override { return volumesRoot_; }

private:
    std::string volumesRoot_;
};

// The shared real probe that the path utilities use when a caller passes none.
const FileSystemProbe& systemFileSystemProbe();

}  // namespace wayrune
