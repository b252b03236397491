#include "WayruneCore/FavoriteFolder.hpp"

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

FavoriteFolder::FavoriteFolder(Uuid id, std::string path, std::optional<std::string> displayName,
                               std::int64_t sortOrder, double createdAt,
                               const FileSystemProbe& probe)
    : id(id), path(std::move(path)), sortOrder(sortOrder), createdAt(createdAt) {
    this->displayName =
        displayName ? std::move(*displayName) : PathUtilities::displayName(this->path, probe);
}

nlohmann::json FavoriteFolder::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("id", id)
        .set("path", path)
        .set("displayName", displayName)
        .set("sortOrder", sortOrder)
        .setDate("createdAt", createdAt)
        .take();
}

FavoriteFolder FavoriteFolder::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "FavoriteFolder", dates);
    FavoriteFolder favorite;
    favorite.id = r.required<Uuid>("id");
    favorite.path = r.required<std::string>("path");
    favorite.displayName = r.required<std::string>("displayName");
    favorite.sortOrder = r.required<std::int64_t>("sortOrder");
    favorite.createdAt = r.date("createdAt");
    return favorite;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::FavoriteFolder>::operator()(
    const wayrune::FavoriteFolder& f) const noexcept {
    return wayrune::hashFields(f.id, f.path, f.displayName, f.sortOrder, f.createdAt);
}
