#pragma once

#include "SettingsUI/Platform/FileStore.hpp"

namespace wayrune {

// Files through Qt: writes through `QSaveFile` (a temporary beside the target, renamed
// over it on success), reads through `QFile`, files to be read in pieces as standard streams.
class QtFileStore final : public FileStore {
public:
    void writeAtomically(const std::string& path, const std::string& data) override;
    std::string readAll(const std::string& path) override;
    // A standard file stream (`std::ifstream`), readable from the memory store's thread.
    OpenedFile openForReading(const std::string& path) override;
};

}  // namespace wayrune
