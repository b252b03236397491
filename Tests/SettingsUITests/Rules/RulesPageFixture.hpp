#pragma once

#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"
#include "SettingsUI/Rules/RulesPageModel.hpp"
#include "SettingsUITests/RuleIcons/FakeApplicationRegistry.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune::test {

// Rules of every kind for the page to list.
inline MemoryRule makeRule(std::uint64_t id, ContextKey key, PanelActionType action,
                           std::string folder, bool pinned = false,
                           std::optional<std::string> note = std::nullopt) {
    MemoryRule rule;
    rule.id = SequentialUuidGenerator::uuidNumber(id);
    rule.contextKey = std::move(key);
    rule.action = action;
    rule.folderPath = std::move(folder);
    rule.isPinned = pinned;
    rule.note = std::move(note);
    rule.hitCount = 3;
    return rule;
}

// A rules page on a settings store whose services are all fakes, with a fake file system
// holding /Users/me/Code and /Users/me/Downloads.
struct RulesPageFixture {
    explicit RulesPageFixture(bool storageDegraded = false, WorkerExecutor* worker = nullptr) {
        probe.addDirectory("/Users/me/Code").addDirectory("/Users/me/Downloads");
        harness.storageDegraded = storageDegraded;
        harness.worker = worker;
        harness.makeStore();
        page = std::make_unique<RulesPageModel>(context(), applications, probe);
    }

    SettingsStore& store() { return *harness.store; }
    SettingsPageContext context() { return {store(), dialogs, desktop, clipboard}; }
    void run() { harness.loop.runUntilIdle(); }
    std::vector<std::string> listedValues() const {
        std::vector<std::string> values;
        for (const MemoryRule& rule : page->filteredRules()) {
            values.push_back(rule.contextKey.value.empty() ? rule.contextKey.scope
                                                           : rule.contextKey.value);
        }
        return values;
    }

    SettingsStoreHarness harness;
    FakeFileSystemProbe probe;
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    FakeApplicationRegistry registry;
    RuleApplicationResolver applications{registry};
    std::unique_ptr<RulesPageModel> page;
};

}  // namespace wayrune::test
