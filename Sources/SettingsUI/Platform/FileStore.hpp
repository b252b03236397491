#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace wayrune {

// Whole-file reads and writes, and files opened to be read in pieces. The Qt implementation is
// `QtFileStore`.
class FileStore {
public:
    virtual ~FileStore() = default;

    // Replaces the file with `data` in one step: a failed write leaves the previous file
    // (or no file) in place. Throws `WayruneError::storage` naming the path and the reason.
    virtual void writeAtomically(const std::string& path, const std::string& data) = 0;
    // The whole content. Throws `WayruneError::storage` when the file cannot be read.
    virtual std::string readAll(const std::string& path) = 0;
    // The file opened for reading, to be read later on any one thread, and its size in
    // bytes now (it may change while it is read). Throws `WayruneError::storage` when the
    // file cannot be opened or is no regular file.
    struct OpenedFile {
        std::shared_ptr<std::istream> stream;
        std::uint64_t size = 0;
    };
    virtual OpenedFile openForReading(const std::string& path) = 0;
};

}  // namespace wayrune
