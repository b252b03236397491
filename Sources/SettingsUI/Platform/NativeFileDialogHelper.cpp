#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

std::optional<std::string> NativeFileDialogHelper::pickDirectory(
    std::optional<std::string> prompt) {
    const auto chosen =
        panels_.chooseDirectory(prompt.value_or(L10n("Choose Folder", "选择文件夹")));
    if (!chosen) {
        return std::nullopt;
    }
    std::string normalized = PathUtilities::normalizeDirectory(*chosen);
    if (normalized.empty()) {
        return std::nullopt;
    }
    return normalized;
}

std::optional<std::string> NativeFileDialogHelper::saveJSONData(
    const std::string& data, const std::string& defaultFilename) {
    const auto chosen = panels_.chooseJSONSaveFile(defaultFilename, L10n("Export", "导出"));
    if (!chosen) {
        return std::nullopt;
    }
    files_.writeAtomically(*chosen, data);
    return chosen;
}

std::optional<std::string> NativeFileDialogHelper::openJSONData() {
    const auto chosen = panels_.chooseJSONOpenFile(L10n("Import", "导入"));
    if (!chosen) {
        return std::nullopt;
    }
    return files_.readAll(*chosen);
}

std::optional<FileStore::OpenedFile> NativeFileDialogHelper::openJSONFile() {
    const auto chosen = panels_.chooseJSONOpenFile(L10n("Import", "导入"));
    if (!chosen) {
        return std::nullopt;
    }
    return files_.openForReading(*chosen);
}

}  // namespace wayrune
