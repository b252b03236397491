#include "Support/Core/FakeFileSystemProbe.hpp"

namespace wayrune {

namespace {

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isAtOrBelow(const std::string& path, const std::string& top) {
    return path == top || (top == "/" ? !path.empty() : path.rfind(top + "/", 0) == 0);
}

}  // namespace

FakeFileSystemProbe::FakeFileSystemProbe() {
    addDirectory("/Users/me");
    addDirectory("/Volumes");
    users_["me"] = "/Users/me";
}

FakeFileSystemProbe& FakeFileSystemProbe::addDirectory(const std::string& path) {
    for (std::string current = path; !current.empty(); current = parentOf(current)) {
        directories_.insert(current);
        if (current == "/")
            break;
    }
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::addFile(const std::string& path) {
    files_.insert(path);
    const std::string parent = parentOf(path);
    if (!parent.empty())
        addDirectory(parent);
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::remove(const std::string& path) {
    for (auto* entries : {&directories_, &files_}) {
        std::erase_if(*entries, [&](const std::string& entry) { return isAtOrBelow(entry, path); });
    }
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::setReadable(const std::string& path, bool readable) {
    if (readable) {
        unreadable_.erase(path);
    } else {
        unreadable_.insert(path);
    }
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::setHome(std::string home) {
    home_ = std::move(home);
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::setCurrentDirectory(
    std::optional<std::string> directory) {
    current_ = std::move(directory);
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::addUser(const std::string& name, std::string home) {
    users_[name] = std::move(home);
    return *this;
}

FakeFileSystemProbe& FakeFileSystemProbe::setVolumesRoot(std::string root) {
    volumesRoot_ = std::move(root);
    return *this;
}

bool FakeFileSystemProbe::exists(const std::string& path) const {
    probed_.push_back(path);
    return directories_.contains(path) || files_.contains(path);
}

bool FakeFileSystemProbe::isDirectory(const std::string& path) const {
    probed_.push_back(path);
    return directories_.contains(path);
}

bool FakeFileSystemProbe::isReadable(const std::string& path) const {
    probed_.push_back(path);
    return (directories_.contains(path) || files_.contains(path)) && !unreadable_.contains(path);
}

std::optional<std::string> FakeFileSystemProbe::homeDirectoryOfUser(const std::string& user) const {
    const auto found = users_.find(user);
    if (found == users_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace wayrune
