#pragma once

#include <set>
#include <string>

#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"

namespace wayrune {

// The trees recorded from real dialogs: zenity's GTK 3 Save and Open dialogs and the Qt
// fixture's Save and Open dialogs, all showing "/tmp/wayrune-run/home/w/x"; Chromium's
// own Save and Open dialogs ("chromium-save" in ".../home/Downloads", "chromium-open" in
// ".../home") and, trimmed, the browser's application beside them ("chromium-browser").
// Recorded with `wayrune-atspi-dump --after`, the run folder renamed "wayrune-run".
inline nlohmann::json recordedTree(const std::string& name) {
    return FakeAtspiSource::readTree(std::string(WAYRUNE_RECORDED_TREES) + "/" + name + ".json");
}

inline const std::string recordedFolder = "/tmp/wayrune-run/home/w/x";
inline const std::string recordedHome = "/tmp/wayrune-run/home";

// English button words, enough for the recorded dialogs.
inline DialogWords englishWords() {
    return {[](std::string_view t) { return t == "Save"; },
            [](std::string_view t) { return t == "Open"; },
            [](std::string_view t) { return t == "Cancel"; }};
}

// The folders that "exist" for a test.
inline AtspiAXTree::Options treeOptions(std::set<std::string> folders, std::int32_t selfPID = 0) {
    AtspiAXTree::Options options;
    options.words = englishWords();
    options.isDirectory = [folders = std::move(folders)](const std::string& path) {
        return folders.contains(path);
    };
    options.home = recordedHome;
    options.selfPID = selfPID;
    return options;
}

}  // namespace wayrune
