#pragma once

#include <optional>
#include <string>

namespace wayrune {

// The desktop's modal file dialogs. Each call blocks in the dialog's own loop until the
// user closes it and returns the chosen path, or nothing when the user cancels. The Qt
// implementation is `QtFilePanels`.
class FilePanels {
public:
    virtual ~FilePanels() = default;

    // Folders only, one at a time, new folders allowed; `prompt` is the default button.
    virtual std::optional<std::string> chooseDirectory(const std::string& prompt) = 0;
    // A JSON file to write, the name field preset to `defaultFilename`; new folders
    // allowed; ".json" is added to a name typed without it.
    virtual std::optional<std::string> chooseJSONSaveFile(const std::string& defaultFilename,
                                                          const std::string& prompt) = 0;
    // One existing JSON file to read.
    virtual std::optional<std::string> chooseJSONOpenFile(const std::string& prompt) = 0;
};

}  // namespace wayrune
