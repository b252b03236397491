#pragma once

#include <optional>
#include <string>

#include "SettingsUI/Platform/FilePanels.hpp"
#include "SettingsUI/Platform/FileStore.hpp"

namespace wayrune {

// The three file dialogs of the settings pages: choosing a folder, saving a JSON backup
// and opening one. Each blocks until the user closes the dialog. The panels and the file
// store are borrowed and must outlive the helper.
class NativeFileDialogHelper {
public:
    NativeFileDialogHelper(FilePanels& panels, FileStore& files) : panels_(panels), files_(files) {}

    // The chosen folder in its canonical form (no trailing "/"), or nothing when cancelled.
    // Without a prompt the default button reads "Choose Folder".
    std::optional<std::string> pickDirectory(std::optional<std::string> prompt = std::nullopt);
    // Writes `data` atomically to the chosen file and returns its path; nothing when
    // cancelled. Throws the write's `WayruneError::storage`.
    std::optional<std::string> saveJSONData(const std::string& data,
                                            const std::string& defaultFilename);
    // The chosen file's content; nothing when cancelled. Throws the read's
    // `WayruneError::storage`.
    std::optional<std::string> openJSONData();
    // The chosen file opened for reading in pieces (see `FileStore::openForReading`);
    // nothing when cancelled. Throws the open's `WayruneError::storage`.
    std::optional<FileStore::OpenedFile> openJSONFile();

private:
    FilePanels& panels_;
    FileStore& files_;
};

}  // namespace wayrune
