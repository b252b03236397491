#pragma once

#include "SettingsUI/Platform/FilePanels.hpp"

class QWidget;

namespace wayrune {

// Qt's file dialogs, application-modal, over `parent` when given. The JSON dialogs accept
// "*.json" files only and add ".json" to a name typed without it.
class QtFilePanels final : public FilePanels {
public:
    explicit QtFilePanels(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<std::string> chooseDirectory(const std::string& prompt) override;
    std::optional<std::string> chooseJSONSaveFile(const std::string& defaultFilename,
                                                  const std::string& prompt) override;
    std::optional<std::string> chooseJSONOpenFile(const std::string& prompt) override;

private:
    QWidget* parent_;
};

}  // namespace wayrune
