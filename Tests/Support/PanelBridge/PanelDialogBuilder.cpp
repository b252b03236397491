#include "Support/PanelBridge/PanelDialogBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace wayrune {

namespace {

using NodeID = AXWorld::NodeID;
using Shape = PanelDialogSpec;

std::string fileURL(const std::string& path, bool directory) {
    auto url = "file://" + path;
    if (directory && !url.ends_with("/"))
        url += "/";
    return url;
}

std::string lastComponent(const std::string& path) {
    const auto name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

struct Parts {
    std::optional<NodeID> nameField;
    NodeID confirm = 0;
    NodeID cancel = 0;
    NodeID popUp = 0;
    std::optional<NodeID> list;
    AXRect confirmFrame;
    AXRect cancelFrame;
};

// The folder's contents inside `container` (a list, or a browser's column lists).
std::optional<NodeID> addEvidence(AXWorld& world, std::int32_t pid, NodeID root, NodeID container,
                                  const Shape& shape, const std::string& directory) {
    const auto rowsIn = [&](NodeID list) {
        std::vector<NodeID> rows;
        for (const auto& name : shape.files) {
            const auto row = world.add(pid, list, {.role = "AXRow"});
            const auto cell = world.add(pid, row, {.role = "AXCell"});
            world.add(pid, cell,
                      {.role = "AXTextField",
                       .value = name,
                       .url = fileURL(directory + "/" + name, false)});
            rows.push_back(row);
        }
        world.setList(list, "AXRows", rows);
        std::vector<NodeID> selected;
        for (const auto index : shape.selectedRows) {
            if (index >= 0 && static_cast<std::size_t>(index) < rows.size())
                selected.push_back(rows[index]);
        }
        world.setList(list, "AXSelectedRows", selected);
    };
    switch (shape.evidence) {
        case Shape::Evidence::documentURL:
            world.setAttribute(root, "AXDocument", AXURLValue{fileURL(directory, true)});
            return std::nullopt;
        case Shape::Evidence::popUpOnly:
            return std::nullopt;
        case Shape::Evidence::listRows: {
            const auto list =
                world.add(pid, container, {.role = "AXOutline", .description = "list view"});
            rowsIn(list);
            return list;
        }
        case Shape::Evidence::columnBrowser: {
            const auto browser = world.add(pid, container, {.role = "AXBrowser"});
            const auto parentColumn = world.add(pid, browser, {.role = "AXScrollArea"});
            const auto parentList = world.add(pid, parentColumn, {.role = "AXList"});
            const auto selected =
                world.add(pid, parentList, {.role = "AXGroup", .url = fileURL(directory, true)});
            world.setList(parentList, "AXSelectedChildren", {selected});
            const auto column = world.add(pid, browser, {.role = "AXScrollArea"});
            const auto list = world.add(pid, column, {.role = "AXList"});
            rowsIn(list);
            world.setList(browser, "AXColumns", {parentColumn, column});
            return list;
        }
    }
    return std::nullopt;
}

Parts addControls(AXWorld& world, std::int32_t pid, NodeID root, const Shape& shape,
                  const AXRect& frame) {
    Parts parts;
    const bool save = shape.kind == Shape::Kind::save;
    if (save) {
        world.add(pid, root, {.role = "AXStaticText", .value = "Save As:"});
        parts.nameField = world.add(pid, root,
                                    {.role = "AXTextField",
                                     .title = "Save As:",
                                     .identifier = "saveAsNameTextField",
                                     .value = shape.filename,
                                     .frame = AXRect(frame.x + 100, frame.y + 20, 300, 22)});
        world.setAttribute(*parts.nameField, "AXSelectedTextRange", AXRange{0, 0});
        world.add(pid, root, {.role = "AXStaticText", .value = "Tags:"});
        world.add(pid, root, {.role = "AXTextField", .identifier = "tagsField"});
    }
    const auto shown = shape.popUpName.value_or(lastComponent(shape.directory));
    parts.popUp = world.add(pid, root,
                            {.role = "AXPopUpButton",
                             .identifier = "where popup",
                             .value = shown,
                             .frame = AXRect(frame.x + 100, frame.y + 50, 300, 22)});
    const auto split = world.add(pid, root, {.role = "AXSplitGroup"});
    const auto sidebar = world.add(pid, split, {.role = "AXOutline", .description = "Sidebar"});
    world.add(pid, sidebar, {.role = "AXRow", .title = "Desktop"});
    parts.list = addEvidence(world, pid, root, split, shape, shape.directory);
    parts.confirmFrame = AXRect(frame.x + frame.width - 100, frame.y + frame.height - 40, 80, 24);
    parts.cancelFrame = AXRect(frame.x + frame.width - 190, frame.y + frame.height - 40, 80, 24);
    world.add(pid, root,
              {.role = "AXButton",
               .title = "New Folder",
               .frame = AXRect(frame.x + 20, frame.y + frame.height - 40, 100, 24)});
    parts.cancel = world.add(pid, root,
                             {.role = "AXButton",
                              .title = "Cancel",
                              .identifier = "CancelButton",
                              .frame = parts.cancelFrame});
    parts.confirm = world.add(pid, root,
                              {.role = "AXButton",
                               .title = save ? "Save" : "Open",
                               .identifier = "OKButton",
                               .frame = parts.confirmFrame,
                               .enabled = shape.confirmEnabled});
    return parts;
}

void ensureFiles(const Shape& shape) {
    if (shape.evidence == Shape::Evidence::popUpOnly || shape.directory.empty())
        return;
    std::error_code error;
    if (!std::filesystem::is_directory(shape.directory, error))
        return;
    for (const auto& name : shape.files) {
        const auto path = std::filesystem::path(shape.directory) / name;
        if (!std::filesystem::exists(path, error))
            std::ofstream(path) << "fixture";
    }
}

}  // namespace

BuiltPanelDialog buildPanelDialog(AXWorld& world, const PanelDialogSpec& shape,
                                  std::optional<std::int32_t> servicePID,
                                  std::optional<std::int32_t> hostPID,
                                  std::optional<AXWorld::NodeID> hostWindow) {
    ensureFiles(shape);
    const bool save = shape.kind == Shape::Kind::save;
    BuiltPanelDialog built;
    const auto needsService = shape.form != Shape::Form::hostSheet;
    const auto needsHost = shape.form != Shape::Form::serviceWindow;
    if ((needsService && !servicePID) || (needsHost && !hostPID)) {
        throw std::logic_error("buildPanelDialog: the form needs a service and/or host process");
    }
    std::optional<NodeID> sheet;
    std::optional<Parts> sheetParts;
    // The view the dialog is tracked by: its root and the controls in it.
    const auto adopt = [&built](std::int32_t pid, NodeID root, const Parts& parts) {
        built.pid = pid;
        built.root = root;
        built.nameField = parts.nameField;
        built.confirmButton = parts.confirm;
        built.cancelButton = parts.cancel;
        built.popUp = parts.popUp;
        built.list = parts.list;
        built.confirmFrame = parts.confirmFrame;
        built.cancelFrame = parts.cancelFrame;
    };
    if (needsHost) {
        if (!hostWindow) {
            hostWindow =
                world.add(*hostPID, 0,
                          {.role = "AXWindow",
                           .subrole = "AXStandardWindow",
                           .title = "Untitled",
                           .frame = AXRect(shape.frame.x - 50, shape.frame.y - 30,
                                           shape.frame.width + 100, shape.frame.height + 200)});
        }
        built.hostWindow = hostWindow;
        const auto offset = shape.form == Shape::Form::mirrored ? shape.mirrorOffset : 0;
        const AXRect frame(shape.frame.x + offset, shape.frame.y + offset, shape.frame.width,
                           shape.frame.height);
        sheet = world.addSheet(
            *hostPID, *hostWindow,
            {.role = "AXSheet", .identifier = save ? "save-panel" : "open-panel", .frame = frame});
        sheetParts = addControls(world, *hostPID, *sheet, shape, frame);
    }
    if (needsService) {
        const auto window = world.add(*servicePID, 0,
                                      {.role = "AXWindow",
                                       .subrole = "AXDialog",
                                       .title = save ? "Save" : "Open",
                                       .identifier = save ? "save-panel" : "open-panel",
                                       .frame = shape.frame});
        adopt(*servicePID, window, addControls(world, *servicePID, window, shape, shape.frame));
        world.focusWindow(window);
        world.announceWindow(window);
        // The service's dialog is the host's key window: typing while the host is in
        // front reaches it.
        if (hostPID)
            world.setRemoteKeyWindow(*hostPID, window);
        if (sheet) {
            built.mirror = sheet;
            built.mirrorPID = hostPID;
        }
    } else {
        adopt(*hostPID, *sheet, *sheetParts);
    }
    if (built.nameField)
        world.focus(*built.nameField);
    return built;
}

void showPanelDirectory(AXWorld& world, const BuiltPanelDialog& dialog,
                        const PanelDialogSpec& shape, const std::string& directory) {
    auto moved = shape;
    moved.directory = directory;
    moved.popUpName.reset();
    ensureFiles(moved);
    const auto update = [&](std::int32_t pid, NodeID root) {
        // The pop-up and evidence of this view: find its pop-up among the root's children.
        const auto children = world.attribute(root, "AXChildren");
        if (!children)
            return;
        for (const auto child : std::get<AXElementList>(*children).elements) {
            const auto role = world.attribute(child.element, "AXRole");
            if (!role)
                continue;
            const auto& name = std::get<AXText>(*role).text;
            if (name == "AXPopUpButton") {
                world.setAttribute(child.element, "AXValue", AXText{lastComponent(directory)});
                world.notify(child.element, "AXValueChanged");
            } else if (name == "AXSplitGroup") {
                world.remove(child.element);
                const auto split = world.add(pid, root, {.role = "AXSplitGroup"});
                const auto sidebar =
                    world.add(pid, split, {.role = "AXOutline", .description = "Sidebar"});
                world.add(pid, sidebar, {.role = "AXRow", .title = "Desktop"});
                addEvidence(world, pid, root, split, moved, directory);
            }
        }
        if (shape.evidence == Shape::Evidence::documentURL) {
            world.setAttribute(root, "AXDocument", AXURLValue{fileURL(directory, true)});
        }
    };
    update(dialog.pid, dialog.root);
    if (dialog.mirror && dialog.mirrorPID)
        update(*dialog.mirrorPID, *dialog.mirror);
}

void closePanelDialog(AXWorld& world, const BuiltPanelDialog& dialog) {
    world.remove(dialog.root);
    if (dialog.mirror)
        world.remove(*dialog.mirror);
}

}  // namespace wayrune
