#include "WayruneCore/UndoEntry.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json UndoEntry::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("panelID", panelID)
        .set("previousDirectory", previousDirectory)
        .set("jumpedTo", jumpedTo)
        .set("filename", filename)
        .setDate("createdAt", createdAt)
        .take();
}

UndoEntry UndoEntry::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "UndoEntry", dates);
    return {r.required<Uuid>("panelID"), r.optional<std::string>("previousDirectory"),
            r.required<std::string>("jumpedTo"), r.optional<FilenameSnapshot>("filename"),
            r.date("createdAt")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::UndoEntry>::operator()(const wayrune::UndoEntry& e) const noexcept {
    return wayrune::hashFields(e.panelID, e.previousDirectory, e.jumpedTo, e.filename, e.createdAt);
}
