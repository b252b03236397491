#pragma once

#include <string>

namespace wayrune {

// Whole-file reads and writes. The Qt implementation is `QtFileStore`.
class FileStore {
public:
    virtual ~FileStore() = default;

    // Replaces the file with `data` in one step: a failed write leaves the previous file
    // (or no file) in place. Throws `WayruneError::storage` naming the path and the reason.
    virtual void writeAtomically(const std::string& path, const std::string& data) = 0;
    // The whole content. Throws `WayruneError::storage` when the file cannot be read.
    virtual std::string readAll(const std::string& path) = 0;
};

}  // namespace wayrune
