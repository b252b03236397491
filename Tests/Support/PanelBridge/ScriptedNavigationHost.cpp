#include "Support/PanelBridge/ScriptedNavigationHost.hpp"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

ScriptedNavigationHost::ScriptedNavigationHost(FakePanelAXDriver& driver, const WallClock& clock)
    : driver_(driver), clock_(clock), resolver_(driver.fileSystem()) {}

Uuid ScriptedNavigationHost::track(AXWorld::NodeID window, std::int32_t pid, bool isService) {
    const auto root = AXNodeRef::element(window);
    const auto detection = detect(root, driver_.attributes(root), pid, isService);
    if (!detection)
        throw std::logic_error("ScriptedNavigationHost: the window is no file dialog");
    panels.apply({detection->panel}, {pid}, clock_.now());
    return panels.panels.at(root).info.id;
}

std::optional<PanelDetection> ScriptedNavigationHost::detect(const AXNodeRef& root,
                                                             const AXNodeAttributes& rootAttributes,
                                                             std::int32_t pid, bool isService) {
    PanelDetection detection;
    detection.scan = AXTreeScanner{}.scan(root, driver_, rootAttributes);
    detection.classification = PanelClassifier::classify(detection.scan, isService);
    if (!detection.classification.isFilePanel)
        return std::nullopt;
    const auto& c = detection.classification;
    DetectedPanel& p = detection.panel;
    p.key = root;
    p.pid = pid;
    if (isService)
        p.servicePID = pid;
    p.host = hostApp;
    p.action = c.action;
    p.isSheet = rootAttributes.role == "AXSheet" || rootAttributes.subrole == "AXSheet";
    p.directory = resolver_.resolveExplicit(
        detection.scan.documentURLs, c.itemURLs, c.directoryURLs, c.pathPopUpValue,
        driver_.fileSystem().homeDirectory(), [this](const std::string& path) {
            return driver_.fileSystem().isDirectory(path);  // the bridge's own test
        });
    if (c.filenameField) {
        p.filename = c.filenameField->attributes.value;
        p.filenameNode = c.filenameField->node;
    }
    p.selectedItemCount = c.selectedItemCount;
    p.confirmButtonEnabled = c.confirmButtonEnabled;
    recordKnownDirectory(p.directory);
    return detection;
}

std::optional<PanelDetection> ScriptedNavigationHost::redetect(const TrackedPanel& panel) {
    const auto attributes = driver_.attributes(panel.key);
    if (attributes.role.empty())
        return std::nullopt;
    return detect(panel.key, attributes, panel.pid, panel.info.servicePID.has_value());
}

void ScriptedNavigationHost::recordKnownDirectory(const std::optional<std::string>& path) {
    if (path)
        knownDirectories.push_back(*path);
}

void ScriptedNavigationHost::stop() {
    running = false;
    panels.removeAll();
    undo.stacks.clear();
    guard.reset();
    jumps.clear();
}

namespace {

ScriptedFileDialog makeDialog(AXWorld& world, std::int32_t pid, const std::string& folder,
                              const std::optional<std::string>& filename) {
    const bool save = filename.has_value();
    ScriptedFileDialog dialog;
    dialog.window = world.add(pid, 0,
                              {.role = "AXWindow",
                               .subrole = "AXDialog",
                               .title = save ? "Save" : "Open",
                               .identifier = save ? "save-panel" : "open-panel",
                               .document = "file://" + folder + "/",
                               .frame = AXRect{200, 100, 800, 500}});
    if (save) {
        world.add(pid, dialog.window, {.role = "AXStaticText", .value = "Save As:"});
        dialog.nameField = world.add(
            pid, dialog.window,
            {.role = "AXTextField", .identifier = "saveAsNameTextField", .value = *filename});
        const auto dot = filename->rfind('.');
        const auto base =
            static_cast<std::int64_t>(dot == std::string::npos ? filename->size() : dot);
        world.setAttribute(dialog.nameField, "AXSelectedTextRange", AXRange{0, base});
    }
    dialog.list = world.add(pid, dialog.window, {.role = "AXOutline", .description = "list view"});
    dialog.cancel =
        world.add(pid, dialog.window,
                  {.role = "AXButton", .title = "Cancel", .frame = AXRect{700, 560, 80, 30}});
    dialog.confirm = world.add(
        pid, dialog.window,
        {.role = "AXButton", .title = save ? "Save" : "Open", .frame = AXRect{800, 560, 80, 30}});
    world.focusWindow(dialog.window);
    world.focus(save ? dialog.nameField : dialog.list);
    return dialog;
}

}  // namespace

ScriptedFileDialog ScriptedFileDialog::save(AXWorld& world, std::int32_t pid,
                                            const std::string& folder,
                                            const std::string& filename) {
    return makeDialog(world, pid, folder, filename);
}

ScriptedFileDialog ScriptedFileDialog::open(AXWorld& world, std::int32_t pid,
                                            const std::string& folder) {
    return makeDialog(world, pid, folder, std::nullopt);
}

void ScriptedFileDialog::show(AXWorld& world, const std::string& folder) const {
    world.setAttribute(window, "AXDocument", AXURLValue{"file://" + folder + "/"});
}

TemporaryFolders::TemporaryFolders(const std::vector<std::string>& subfolders) {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("wayrune-folders-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
    for (const auto& sub : subfolders)
        std::filesystem::create_directories(root_ / sub);
}

TemporaryFolders::~TemporaryFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TemporaryFolders::path(const std::string& subfolder) const {
    return PathUtilities::normalizeDirectory(subfolder.empty() ? root_.string()
                                                               : (root_ / subfolder).string());
}

}  // namespace wayrune
