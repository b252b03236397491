#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WayruneCore/FileSystemProbe.hpp"

namespace wayrune {

// A file system a test writes down, so that path rules can be checked against a macOS
// layout without touching the real root. It starts with the directories "/", "/Users",
// "/Users/me" (the home and current directory) and "/Volumes", all readable; the user
// "me" has that home. Paths are taken literally: pass them normalised.
class FakeFileSystemProbe final : public FileSystemProbe {
public:
    FakeFileSystemProbe();

    // Adds a directory or a file, and every missing ancestor as a directory.
    FakeFileSystemProbe& addDirectory(const std::string& path);
    FakeFileSystemProbe& addFile(const std::string& path);
    // Removes the entry at `path` and everything below it.
    FakeFileSystemProbe& remove(const std::string& path);
    FakeFileSystemProbe& setReadable(const std::string& path, bool readable);
    FakeFileSystemProbe& setHome(std::string home);
    FakeFileSystemProbe& setCurrentDirectory(std::optional<std::string> directory);
    FakeFileSystemProbe& addUser(const std::string& name, std::string home);
    FakeFileSystemProbe& setVolumesRoot(std::string root);

    // Every path asked about through exists, isDirectory or isReadable, in order.
    const std::vector<std::string>& probedPaths() const { return probed_; }
    void clearProbedPaths() { probed_.clear(); }

    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    bool isReadable(const std::string& path) const override;
    std::string homeDirectory() const override { return home_; }
    std::optional<std::string> currentDirectory() const override { return current_; }
    std::optional<std::string> homeDirectoryOfUser(const std::string& user) const override;
    std::string volumesRoot() const override { return volumesRoot_; }

private:
    std::set<std::string> directories_;
    std::set<std::string> files_;
    std::set<std::string> unreadable_;
    std::map<std::string, std::string> users_;
    std::string home_ = "/Users/me";
    std::optional<std::string> current_ = "/Users/me";
    std::string volumesRoot_ = "/Volumes";
    mutable std::vector<std::string> probed_;
};

}  // namespace wayrune
