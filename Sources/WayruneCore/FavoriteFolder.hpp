#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// A folder the user keeps at hand. Identified by `id`. The record checks nothing.
struct FavoriteFolder {
    Uuid id;
    std::string path;
    std::string displayName;
    std::int64_t sortOrder = 0;  // favourites list by sortOrder, then createdAt
    double createdAt = 0;

    FavoriteFolder() = default;
    // Stores the fields as given; without a display name the favourite takes
    // PathUtilities::displayName of the path.
    FavoriteFolder(Uuid id, std::string path, std::optional<std::string> displayName,
                   std::int64_t sortOrder, double createdAt,
                   const FileSystemProbe& probe = systemFileSystemProbe());

    bool operator==(const FavoriteFolder&) const = default;

    // JSON keys "id", "path", "displayName", "sortOrder", "createdAt", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static FavoriteFolder fromJSON(const nlohmann::json& j,
                                   JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::FavoriteFolder> {
    std::size_t operator()(const wayrune::FavoriteFolder& favorite) const noexcept;
};
