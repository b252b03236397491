#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsUI/Platform/Clipboard.hpp"
#include "SettingsUI/Platform/DesktopServices.hpp"
#include "SettingsUI/Platform/FilePanels.hpp"
#include "SettingsUI/Platform/FileStore.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

// File dialogs a test answers in advance: each call takes the next queued answer (nothing,
// as if cancelled, when none is queued) and logs its prompt and preset name.
class FakeFilePanels final : public FilePanels {
public:
    std::optional<std::string> chooseDirectory(const std::string& prompt) override {
        prompts.push_back(prompt);
        return next();
    }
    std::optional<std::string> chooseJSONSaveFile(const std::string& defaultFilename,
                                                  const std::string& prompt) override {
        prompts.push_back(prompt);
        defaultFilenames.push_back(defaultFilename);
        return next();
    }
    std::optional<std::string> chooseJSONOpenFile(const std::string& prompt) override {
        prompts.push_back(prompt);
        return next();
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::vector<std::string> defaultFilenames;

private:
    std::optional<std::string> next() {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Files in memory. A path listed in `unwritable` or missing from `files` fails as the
// real store does.
class FakeFileStore final : public FileStore {
public:
    void writeAtomically(const std::string& path, const std::string& data) override {
        if (unwritable.contains(path)) {
            throw WayruneError::storage("cannot write " + path + ": permission denied");
        }
        files[path] = data;
    }
    std::string readAll(const std::string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            throw WayruneError::storage("cannot read " + path + ": no such file");
        }
        return found->second;
    }
    OpenedFile openForReading(const std::string& path) override {
        const std::string& content = readAll(path);
        const auto size = reportedSizes.contains(path) ? reportedSizes.at(path) : content.size();
        return {std::make_shared<std::istringstream>(content), size};
    }

    std::map<std::string, std::string> files;
    // Sizes `openForReading` reports in place of the content's, for files too large to hold.
    std::map<std::string, std::uint64_t> reportedSizes;
    std::map<std::string, bool> unwritable;
};

// Records what the pages hand to the desktop; `accepts` decides the answers.
class FakeDesktopServices final : public DesktopServices {
public:
    bool openURL(const std::string& url) override {
        openedURLs.push_back(url);
        return accepts;
    }
    bool openFolder(const std::string& path) override {
        openedFolders.push_back(path);
        return accepts;
    }
    bool revealInFileManager(const std::string& path) override {
        revealed.push_back(path);
        return accepts;
    }

    bool accepts = true;
    std::vector<std::string> openedURLs;
    std::vector<std::string> openedFolders;
    std::vector<std::string> revealed;
};

class FakeClipboard final : public Clipboard {
public:
    void setText(const std::string& value) override { text = value; }
    std::string text;
};

}  // namespace wayrune
